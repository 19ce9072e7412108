#include "engine/core/variogram/model_fit.hpp"

#include <cmath>

namespace kestro::engine {

namespace {

// A weighted sum of squares outside this range gives no usable RMSE.
constexpr double kSmallestSumOfSquares = 1e-11;
constexpr double kLargestSumOfSquares = 1e11;

}  // namespace

void initialiseParameters(VariogramFitState& state, std::int32_t MODTYP, const fit::LagTable& table) {
    state.setup = fit::variogramStartValues<fit::FittingVector>(MODTYP, table);
}

FitOutcome fitModel(VariogramFitState& state, const fit::LagTable& table, std::int32_t MODTYP) {
    FitOutcome outcome;
    const fit::VariogramFitResult<fit::FittingVector> result =
        fit::fitVariogram(state.setup, table, MODTYP, fit::kEngineFitRules, state.workspace);
    outcome.status = result.status;
    if (!result.finished()) return outcome;
    state.setup.P = result.P;
    outcome.fitted = result.fitted;
    const std::int32_t m = table.size();
    if (m > 0 && result.PHI > kSmallestSumOfSquares && result.PHI < kLargestSumOfSquares)
        outcome.RMSE = std::sqrt(result.PHI / static_cast<double>(m));
    return outcome;
}

}  // namespace kestro::engine
