/*
 * Fits a variogram model to a lag table by weighted least squares, from start values to a check of
 * the result. The data's scale and the table's extremes give a setup, which fitVariogram copies
 * into the fitter's block; the fitter then calls back for the residuals at each trial vector. For
 * parametersOnBounds the caller first puts the fitted P into the setup, since that check reads
 * only the setup. The templates address parameters through the slot constants of their vector
 * type, so the same code serves both orders. Block and arrays belong to the caller's workspace and
 * are reused from fit to fit.
 */
#include "engine/fit/variogram_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/fit/model_gamma.hpp"

namespace kestro::fit {

namespace {

// The shape parameter's lower bound: a number without units.
constexpr double kLowestShape = 1e-5;
// The first range starts at this share of the largest lag.
constexpr double kRangeStartDivisor = 1.5;
// The second range may reach this many times the largest lag, the second sill
// this many times the largest gamma value.
constexpr double kSecondRangeFactor = 500.0;
constexpr double kSecondSillFactor = 200.0;
// The shape parameter stays below 2 (the 32-bit 1.99), where the stable,
// Cauchy and Matern models are valid variograms.
constexpr double kHighestShape = static_cast<double>(1.99f);

// The unit number of the text window, where the fitter's records belong.
constexpr std::int32_t kTextWindowUnit = 2;
// The fits run silently: only a fatal record is printed.
constexpr std::int32_t kSilentTrace = -4;
constexpr std::int32_t kIterationLimit = 100;
// With limited weights, a weight outside this range is not used as a divisor.
constexpr double kSmallestWeight = 1e-15;
constexpr double kLargestWeight = 1e20;

// Copies the first NPAR values of the fitter's longer vector; the remaining slots become 0, so
// nothing left in X beyond NPAR reaches the model.
template <class Vector>
Vector leadingParameters(const MarqVector& X, std::int32_t NPAR) {
    return Vector(std::span<const double>(X.data(), static_cast<std::size_t>(NPAR)));
}

// NaN, infinity, 0 and negative values all become 1.
double positiveOrOne(double value) { return std::isfinite(value) && value > 0.0 ? value : 1.0; }

// Takes two passes, the mean first and then the squared deviations from it, and divides by n - 1.
// The values 1, 2, 3 have variance 1, and points filling a box of 3 by 4 have extent 5. Spans of
// unequal length are cut to the shortest.
template <class Real>
DataScale scaleOf(std::span<const Real> x, std::span<const Real> y, std::span<const Real> z) {
    const std::size_t n = std::min({x.size(), y.size(), z.size()});
    // Has to come before the reads of x[0] and y[0]; without points both scales keep their default
    // of 1.
    if (n == 0) return {};
    double mean = 0.0;
    double xLow = x[0], xHigh = x[0], yLow = y[0], yHigh = y[0];
    for (std::size_t i = 0; i < n; ++i) {
        mean += static_cast<double>(z[i]);
        xLow = std::min(xLow, static_cast<double>(x[i]));
        xHigh = std::max(xHigh, static_cast<double>(x[i]));
        yLow = std::min(yLow, static_cast<double>(y[i]));
        yHigh = std::max(yHigh, static_cast<double>(y[i]));
    }
    mean /= static_cast<double>(n);
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double deviation = static_cast<double>(z[i]) - mean;
        squares += deviation * deviation;
    }
    DataScale scale;
    scale.variance = positiveOrOne(n > 1 ? squares / static_cast<double>(n - 1) : 0.0);
    scale.extent = positiveOrOne(std::hypot(xHigh - xLow, yHigh - yLow));
    return scale;
}

}  // namespace

DataScale dataScale(std::span<const float> x, std::span<const float> y, std::span<const float> z) {
    return scaleOf(x, y, z);
}

DataScale dataScale(std::span<const double> x, std::span<const double> y, std::span<const double> z) {
    return scaleOf(x, y, z);
}

// With variance 4 and extent 200, C1 may lie between 4e-6 and 4e6 and A1 between 2e-4 and 20000.
// The start values come from the table instead: a largest lag of 150 starts A1 at 100.
template <class Vector>
VariogramFitSetup<Vector> variogramStartValues(std::int32_t modelCode, const LagTable& table,
                                               const DataScale& scale) {
    VariogramFitSetup<Vector> setup;
    setup.NPAR = parameterCount(modelCode);
    const double lowestSill = kLowestSillShare * scale.variance;
    const double highestSill = kHighestSillMultiple * scale.variance;
    const double lowestRange = kLowestRangeShare * scale.extent;
    setup.P.values[Vector::kC0] = table.gmin;
    setup.lower.values[Vector::kC0] = 0.0;
    setup.upper.values[Vector::kC0] = highestSill;
    setup.P.values[Vector::kA1] = table.dmax / kRangeStartDivisor;
    setup.lower.values[Vector::kA1] = lowestRange;
    setup.upper.values[Vector::kA1] = kHighestRangeMultiple * scale.extent;
    setup.P.values[Vector::kC1] = table.gmax - table.gmin;
    setup.lower.values[Vector::kC1] = lowestSill;
    setup.upper.values[Vector::kC1] = highestSill;
    // The second structure's upper bounds follow the table, not the data's scale: dmax 150 lets A2
    // reach 75000, and gmax 2 lets C2 reach 400. The two branches must exclude each other, because
    // ALFA shares slot 3 with A2 in one order and with C2 in the other.
    if (hasSecondStructure(modelCode)) {
        setup.P.values[Vector::kA2] = table.dmax;
        setup.lower.values[Vector::kA2] = lowestRange;
        setup.upper.values[Vector::kA2] = kSecondRangeFactor * table.dmax;
        setup.P.values[Vector::kC2] = table.gmax;
        setup.lower.values[Vector::kC2] = lowestSill;
        setup.upper.values[Vector::kC2] = kSecondSillFactor * table.gmax;
    } else if (hasShapeParameter(modelCode)) {
        setup.P.values[Vector::kAlfa] = 1.0;
        setup.lower.values[Vector::kAlfa] = kLowestShape;
        setup.upper.values[Vector::kAlfa] = kHighestShape;
    }
    return setup;
}

template <class Vector>
std::vector<BoundStop> parametersOnBounds(const VariogramFitSetup<Vector>& setup) {
    std::vector<BoundStop> stops;
    for (std::int32_t k = 0; k < setup.NPAR; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // A held parameter sits where the caller put it, so its place on a bound says nothing
        // about the fit.
        if (setup.MASK[slot] != 0) continue;
        const double value = setup.P.values[slot];
        const double lower = setup.lower.values[slot];
        // The comparison is exact: a value merely close to a bound is not reported. Where both
        // bounds are equal, the parameter is listed once, as a lower stop.
        if (value == lower && !(slot == Vector::kC0 && lower == 0.0)) stops.push_back({slot, false, lower});
        else if (value == setup.upper.values[slot]) stops.push_back({slot, true, value});
    }
    return stops;
}

// The slot alone is not enough: slot 3 is ALFA for models 5-7, while for 8 and 9 it is A2 in the
// engine's order and C2 in file order. The shape test must therefore come before the last line.
template <class Vector>
std::string parameterName(std::size_t slot, std::int32_t modelCode) {
    if (slot == Vector::kC0) return "C0";
    if (slot == Vector::kC1) return "C1";
    if (slot == Vector::kA1) return "A1";
    if (hasShapeParameter(modelCode)) return "ALFA";
    return slot == Vector::kC2 ? "C2" : "A2";
}

template <class Vector>
std::int32_t freeParameterCount(const VariogramFitSetup<Vector>& setup) {
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < setup.NPAR; ++k)
        if (setup.MASK[static_cast<std::size_t>(k)] == 0) ++count;
    return count;
}

// F receives the model values themselves, not the differences. A model value of 3 against an
// observed 2 with YSIG 0.5 adds (1 / 0.5)^2 = 4 to the sum. Y, YSIG and F must be at least as long
// as h, whose length drives the loop.
template <class Vector>
double variogramResiduals(const Vector& X, std::int32_t modelCode, std::span<const double> h,
                          std::span<const double> Y, std::span<const double> YSIG, std::span<double> F) {
    double PHI = 0.0;
    for (std::size_t j = 0; j < h.size(); ++j) {
        F[j] = modelGamma64(X, h[j], modelCode);
        const double scaled = (F[j] - Y[j]) / YSIG[j];
        PHI += scaled * scaled;
    }
    return PHI;
}

template <class Vector>
VariogramFitResult<Vector> fitVariogram(const VariogramFitSetup<Vector>& setup, const LagTable& table,
                                        std::int32_t modelCode, const VariogramFitRules& rules,
                                        VariogramFitWorkspace& workspace) {
    VariogramFitResult<Vector> result;
    // Set before the fitter runs, so that the early return after a fatal stop hands back the start
    // values.
    result.P = setup.P;
    const std::int32_t m = table.size();
    // The arrays only grow. Replacing them invalidates spans into the old ones, so Y and YSIG are
    // taken further down, after this line.
    if (m > workspace.arrays.LPDMA()) workspace.arrays = MarqArrays({m, rules.capacity.maxParameters});

    MARQ_BLOCK& block = workspace.block;
    // The block still holds the previous fit's state, so the defaults come first and this fit's
    // own settings after them.
    MQDFLT(block);
    block.NV = setup.NPAR;
    block.MQPRNT = kTextWindowUnit;
    block.NTRACE = kSilentTrace;
    block.MAXIT = kIterationLimit;
    for (std::int32_t k = 0; k < setup.NPAR; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        block.X[slot] = setup.P.values[slot];
        block.XMIN[slot] = setup.lower.values[slot];
        block.XMAX[slot] = setup.upper.values[slot];
        block.MASK[slot] = setup.MASK[slot];
    }

    const auto count = static_cast<std::size_t>(m);
    const std::span<double> Y = workspace.arrays.Y().first(count);
    const std::span<double> YSIG = workspace.arrays.YSIG().first(count);
    double observedSquares = 0.0;
    for (std::size_t j = 0; j < count; ++j) {
        Y[j] = table.g[j];
        const double weight = table.w[j];
        // A NaN weight fails both comparisons and so counts as 1 too. As YSIG is 1/w, the squared
        // deviation enters PHI multiplied by w squared: weight 4 gives YSIG 0.25, and a deviation
        // of 0.5 adds 4.
        const bool usable = !rules.limitWeights || (weight > kSmallestWeight && weight < kLargestWeight);
        YSIG[j] = usable ? 1.0 / weight : 1.0;
        observedSquares += (Y[j] / YSIG[j]) * (Y[j] / YSIG[j]);
    }

    const std::int32_t NPAR = setup.NPAR;
    const std::span<const double> h(table.h);
    // Runs inside MARQ with the trial parameters in current.X and leaves the sum in the block's
    // PHI. It captures by reference, so the table and the workspace arrays must stay in place
    // until MARQ returns.
    const MarqResidualRoutine residuals = [&](MARQ_BLOCK& current, std::span<double> F) {
        current.PHI =
            variogramResiduals(leadingParameters<Vector>(current.X, NPAR), modelCode, h, Y, YSIG, F.first(count));
    };
    result.status = MARQ(block, workspace.arrays, m, residuals);
    // After a fatal stop PHI and observedSquares stay 0 and fitted stays empty.
    if (!result.finished()) return result;

    for (std::int32_t k = 0; k < NPAR; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        result.P.values[slot] = block.X[slot];
    }
    result.PHI = block.PHI;
    result.observedSquares = observedSquares;
    result.fitted = std::span<const double>(workspace.arrays.FIT()).first(count);
    return result;
}

// The two orders the programs fit in.
template VariogramFitSetup<FittingVector> variogramStartValues(std::int32_t, const LagTable&, const DataScale&);
template VariogramFitSetup<ModelParameters> variogramStartValues(std::int32_t, const LagTable&, const DataScale&);
// The template bodies are in this source file, so a further vector type needs its own
// instantiations here or its callers do not link.
template std::vector<BoundStop> parametersOnBounds(const VariogramFitSetup<FittingVector>&);
template std::vector<BoundStop> parametersOnBounds(const VariogramFitSetup<ModelParameters>&);
// The signature does not mention Vector, so the type must be spelled out here and at every call.
template std::string parameterName<FittingVector>(std::size_t, std::int32_t);
template std::string parameterName<ModelParameters>(std::size_t, std::int32_t);
template std::int32_t freeParameterCount(const VariogramFitSetup<FittingVector>&);
template std::int32_t freeParameterCount(const VariogramFitSetup<ModelParameters>&);
template double variogramResiduals(const FittingVector&, std::int32_t, std::span<const double>,
                                   std::span<const double>, std::span<const double>, std::span<double>);
template double variogramResiduals(const ModelParameters&, std::int32_t, std::span<const double>,
                                   std::span<const double>, std::span<const double>, std::span<double>);
template VariogramFitResult<FittingVector> fitVariogram(const VariogramFitSetup<FittingVector>&, const LagTable&,
                                                        std::int32_t, const VariogramFitRules&,
                                                        VariogramFitWorkspace&);
template VariogramFitResult<ModelParameters> fitVariogram(const VariogramFitSetup<ModelParameters>&,
                                                          const LagTable&, std::int32_t, const VariogramFitRules&,
                                                          VariogramFitWorkspace&);

}  // namespace kestro::fit
