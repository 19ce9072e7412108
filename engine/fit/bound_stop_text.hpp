#pragma once
// The words for a fitted parameter that stopped at one of its bounds, the
// same in the engine's report and pairstat's window: which parameter, where
// its bound lies in terms of the data, and what that tells of the variogram.
#include <cstdint>
#include <string>

#include "engine/fit/variogram_fit.hpp"

namespace kestro::fit {

// "A1 stopped at its upper bound, 140597 (100 times the extent of the data):
// the variogram does not level off ...", without a closing full stop, for a
// parameter of `modelCode` in the order of `Vector` (FittingVector or
// ModelParameters).
template <class Vector>
std::string boundStopText(const BoundStop& stop, std::int32_t modelCode);

// A parameter's value in those words: six significant digits, plain up to
// 999999.
std::string parameterValueText(double value);

}  // namespace kestro::fit
