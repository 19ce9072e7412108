#pragma once
// Whether a value read as a 64-bit real can be kept as a 32-bit real: finite
// and of magnitude at most the largest 32-bit real. Anything else becomes an
// infinity or NaN when stored and spoils every result computed from it.
#include <cmath>
#include <limits>
#include <string>

namespace kestro::numeric {

inline constexpr double kLargestReal32 = static_cast<double>(std::numeric_limits<float>::max());

inline bool fitsReal32(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestReal32; }

// A value for a message: "1e+39", "inf", "-inf", "nan".
std::string realText(double value);

}  // namespace kestro::numeric
