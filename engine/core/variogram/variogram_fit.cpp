/*
 * Fits a variogram model to the classes of a lag table by weighted least squares within bounds.
 * The start values, bounds and mask in the state are copied into the fitter's block, the table's
 * values and weights into its arrays, and the fitter calls back for the residuals. Only a finished
 * fit writes its parameters back to the state.
 */
#include "core/variogram/variogram_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "fit/model_gamma.hpp"

namespace kestro::engine {

namespace {

// The text window's unit, where the fitter's records would go.
constexpr std::int32_t kTextWindowUnit = 2;
// The fit runs silently.
constexpr std::int32_t kSilentTrace = -4;
constexpr std::int32_t kIterationLimit = 100;
// A weight outside this range is not used as a divisor; the class gets weight 1.
constexpr double kSmallestWeight = 1e-15;
constexpr double kLargestWeight = 1e20;
// A weighted sum of squares outside this range gives no usable RMSE.
constexpr double kSmallestSumOfSquares = 1e-11;
constexpr double kLargestSumOfSquares = 1e11;

fit::FittingVector leadingParameters(const fit::MarqVector& X, std::int32_t NPAR) {
    return fit::FittingVector(std::span<const double>(X.data(), static_cast<std::size_t>(NPAR)));
}

}  // namespace

// Y, YSIG and F must each hold at least h.size() entries. With model value 5, observation 3 and
// YSIG 0.5, the scaled error is 4 and adds 16 to PHI.
double VARIOGRAM_RESIDUALS(const fit::FittingVector& X, std::int32_t MODTYP, std::span<const double> h,
                           std::span<const double> Y, std::span<const double> YSIG, std::span<double> F) {
    double PHI = 0.0;
    for (std::size_t j = 0; j < h.size(); ++j) {
        F[j] = fit::MODEL_GAMMA_R8(X, h[j], MODTYP);
        const double scaled = (F[j] - Y[j]) / YSIG[j];
        PHI += scaled * scaled;
    }
    return PHI;
}

FitOutcome FIT_MODEL(VariogramFitState& state, const LagTable& table, std::int32_t MODTYP) {
    FitOutcome outcome;
    const std::int32_t m = table.size();
    // The fitter's arrays hold every class, however many lags the run asked for.
    if (m > state.arrays.LPDMA())
        state.arrays = fit::MarqArrays({m, fit::kEngineMarqCapacity.maxParameters});

    fit::MARQ_BLOCK& block = state.block;
    fit::MQDFLT(block);
    block.NV = state.NPAR;
    block.MQPRNT = kTextWindowUnit;
    block.NTRACE = kSilentTrace;
    block.MAXIT = kIterationLimit;
    for (std::int32_t k = 0; k < state.NPAR; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        block.X[slot] = state.P.values[slot];
        block.XMIN[slot] = state.lower.values[slot];
        block.XMAX[slot] = state.upper.values[slot];
        block.MASK[slot] = state.MASK[slot];
    }

    const auto count = static_cast<std::size_t>(m);
    // Taken only after the arrays may have been replaced above, since a replacement would leave
    // earlier spans pointing at the old storage.
    const std::span<double> Y = state.arrays.Y().first(count);
    const std::span<double> YSIG = state.arrays.YSIG().first(count);
    for (std::size_t j = 0; j < count; ++j) {
        Y[j] = table.g[j];
        const double weight = table.w[j];
        // YSIG divides the residual, so it is the inverse of the weight: 4 gives 0.25. A weight of
        // zero or NaN fails the range test and gives 1.
        YSIG[j] = weight > kSmallestWeight && weight < kLargestWeight ? 1.0 / weight : 1.0;
    }

    const std::int32_t NPAR = state.NPAR;
    const std::span<const double> h(table.h);
    const fit::MarqResidualRoutine residuals = [&](fit::MARQ_BLOCK& current, std::span<double> F) {
        current.PHI = VARIOGRAM_RESIDUALS(leadingParameters(current.X, NPAR), MODTYP, h, Y, YSIG,
                                          F.first(count));
    };
    const fit::MarqStatus status = fit::MARQ(block, state.arrays, m, residuals);
    outcome.termination = status.termination;
    outcome.stopRecord = status.message;
    // After a stop state.P keeps its start values and RMSE stays at kRmseUnavailable.
    if (!status.finished()) return outcome;

    for (std::int32_t k = 0; k < NPAR; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        state.P.values[slot] = block.X[slot];
    }
    // The mean is over the classes, not the degrees of freedom: PHI 8 with 2 classes gives 2. A
    // NaN fails both comparisons.
    if (m > 0 && block.PHI > kSmallestSumOfSquares && block.PHI < kLargestSumOfSquares)
        outcome.RMSE = std::sqrt(block.PHI / static_cast<double>(m));
    return outcome;
}

}  // namespace kestro::engine
