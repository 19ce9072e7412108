#pragma once
// The nine variogram models: gamma(h) in single precision from the engine's
// model settings (every value that enters a kriging system) and in double
// precision from a parameter vector (fits and plotted curves).
#include <cstdint>

#include "engine/fit/variogram_parameters.hpp"

namespace kestro::fit {

// gamma(H) from the model settings, in 32-bit arithmetic throughout.
float modelGamma32(const ModelSettings& settings, float H);

// gamma(H) in 64-bit arithmetic from the engine's fitting vector.
double modelGamma64(const FittingVector& P, double H, std::int32_t MODTYP);
// The same model from parameters in file order (pairstat's fit).
double modelGamma64(const ModelParameters& P, double H, std::int32_t MODTYP);

// A code outside 1-9 has no model: both forms then return NaN, so callers
// must reject such a code before they evaluate anything.

}  // namespace kestro::fit
