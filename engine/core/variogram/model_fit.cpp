#include "engine/core/variogram/model_fit.hpp"

#include <cmath>

namespace kestro::engine {

namespace {

// A weighted sum of squares at or below this share of the observations' own
// (sum of (w g)^2) is an exact fit, as far as the fitter converges: there
// is no error to report. Measured against the observations, the rule reads
// the same in any units of the values.
constexpr double kExactFitShare = 1e-13;

}  // namespace

void initialiseParameters(VariogramFitState& state, std::int32_t MODTYP, const fit::LagTable& table,
                          const fit::DataScale& scale) {
    state.setup = fit::variogramStartValues<fit::FittingVector>(MODTYP, table, scale);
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
    if (m > 0 && std::isfinite(result.PHI) && result.PHI > kExactFitShare * result.observedSquares)
        outcome.RMSE = std::sqrt(result.PHI / static_cast<double>(m));
    return outcome;
}

}  // namespace kestro::engine
