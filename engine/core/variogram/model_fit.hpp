#pragma once
// The engine's fit of its variogram model to a lag table, through the fit it
// shares with pairstat (fit/variogram_fit.hpp): in the fitting vector's
// order, with weights outside (1e-15, 1e20) counting as 1, and the RMSE of
// the result.
#include <cstdint>
#include <span>

#include "engine/fit/lag_table.hpp"
#include "engine/fit/variogram_fit.hpp"
#include "engine/fit/variogram_parameters.hpp"
#include "platform/numeric/random.hpp"

namespace kestro::engine {

// RMSE of an exact fit (its weighted sum of squares a vanishing share of the
// observations'), or of one whose sum is not finite.
inline constexpr double kRmseUnavailable = 999.0;

// The state of the engine's variogram fit, kept for a whole run by whoever
// fits (the global estimate, or each thread's local fit): start values,
// bounds, mask, the fitter's block and arrays, and the generator of the
// default maximum distance.
struct VariogramFitState {
    fit::VariogramFitSetup<fit::FittingVector> setup;  // C0, A1, C1, then ALFA or A2, C2
    fit::VariogramFitWorkspace workspace{fit::kEngineMarqCapacity};
    // The platform's unseeded generator: the same data give the same default
    // maximum distance in every run.
    numeric::UniformGenerator uniform;
};

// Fresh start values, bounds and a free mask for MODTYP from the table's
// extremes and the data's scale (fit::variogramStartValues).
void initialiseParameters(VariogramFitState& state, std::int32_t MODTYP, const fit::LagTable& table,
                          const fit::DataScale& scale);

struct FitOutcome {
    fit::MarqStatus status;  // a fatal stop carries the fitter's record
    double RMSE = kRmseUnavailable;
    std::span<const double> fitted;  // the model at every h; valid until the state fits again
};

// Fits state.setup (start values, bounds and mask as set) to the table's
// classes with weights w; the result replaces state.setup.P. The table must
// hold at least one class.
FitOutcome fitModel(VariogramFitState& state, const fit::LagTable& table, std::int32_t MODTYP);

}  // namespace kestro::engine
