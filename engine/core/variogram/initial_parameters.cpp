#include "core/variogram/initial_parameters.hpp"

#include <cstddef>

namespace kestro::engine {

namespace {

using Slot = fit::FittingVector;

// Base range of every parameter: wide enough for usual data in metres and
// their squared units, and keeping ranges and sills away from zero.
constexpr double kLowestParameter = 1e-5;
constexpr double kHighestParameter = 50000.0;
// The second range may reach this many times the largest lag, the second sill
// this many times the largest gamma value.
constexpr double kSecondRangeFactor = 500.0;
constexpr double kSecondSillFactor = 200.0;
// The shape parameter stays below 2 (the 32-bit 1.99), where the models are valid.
constexpr double kHighestShape = static_cast<double>(1.99f);
// The first range starts at this share of the largest lag.
constexpr double kRangeStartDivisor = 1.5;

}  // namespace

void INITIAL_PARAMETERS(VariogramFitState& state, std::int32_t MODTYP, const LagTable& table) {
    for (std::int32_t k = 0; k < state.NPAR; ++k) state.MASK[static_cast<std::size_t>(k)] = 0;

    if (state.firstCall) {
        state.firstCall = false;
        state.NPAR = fit::parameterCount(MODTYP);
        for (std::int32_t k = 0; k < state.NPAR; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            state.P.values[slot] = 1.0;
            state.lower.values[slot] = kLowestParameter;
            state.upper.values[slot] = kHighestParameter;
        }
        state.lower.values[Slot::kC0] = 0.0;
    }

    state.P.values[Slot::kC0] = table.gmin;
    state.P.values[Slot::kA1] = table.dmax / kRangeStartDivisor;
    state.P.values[Slot::kC1] = table.gmax - table.gmin;

    if (state.NPAR > 4) {
        state.P.values[Slot::kA2] = table.dmax;
        state.upper.values[Slot::kA2] = kSecondRangeFactor * table.dmax;
        state.P.values[Slot::kC2] = table.gmax;
        state.upper.values[Slot::kC2] = kSecondSillFactor * table.gmax;
    } else if (fit::hasShapeParameter(MODTYP)) {
        state.P.values[Slot::kAlfa] = 1.0;
        state.upper.values[Slot::kAlfa] = kHighestShape;
    }
}

}  // namespace kestro::engine
