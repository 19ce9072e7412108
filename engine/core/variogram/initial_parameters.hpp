#pragma once
// The state of the engine's variogram fit, kept for a whole run by whoever
// fits (the global estimate, or the estimator in local mode): fitting vector,
// bounds, mask, parameter count, the fitter's block and arrays, and the
// generator of the default maximum distance.
#include <array>
#include <cstdint>

#include "core/variogram/empirical_variogram.hpp"
#include "fit/marq_block.hpp"
#include "fit/variogram_parameters.hpp"
#include "numeric/random.hpp"

namespace kestro::engine {

struct VariogramFitState {
    fit::FittingVector P;      // C0, A1, C1, then ALFA or A2, C2
    fit::FittingVector lower;  // bounds, in the same order
    fit::FittingVector upper;
    std::array<std::int32_t, fit::kParameterSlots> MASK{};  // 0 free, 1 held
    std::int32_t NPAR = 0;
    bool firstCall = true;

    fit::MARQ_BLOCK block;
    fit::MarqArrays arrays{fit::kEngineMarqCapacity};
    // The platform's unseeded generator: the same data give the same default
    // maximum distance in every run.
    numeric::UniformGenerator uniform;
};

// Start values and bounds of a fit from the lag table's ranges. The first
// call of a run fixes NPAR and the base bounds (C0 in [0, 50000], the others
// in [1e-5, 50000]); every call frees the mask and sets C0 = gmin,
// A1 = dmax / 1.5, C1 = gmax - gmin, and for the larger models the second
// structure or the shape with their upper bounds.
void INITIAL_PARAMETERS(VariogramFitState& state, std::int32_t MODTYP, const LagTable& table);

}  // namespace kestro::engine
