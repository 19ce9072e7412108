#pragma once
// About the memory one kriging system takes (KrigingEstimator with its cache
// of variogram values), for a message when it cannot be held.
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kestro::engine {

inline double krigingSystemBytes(std::int32_t MAXPTS) {
    // Its square arrays outweigh the rest: the kriging matrix and the one of
    // 64-bit variogram values, in 64 bits, one side more for the border, and
    // the neighbours' variogram values and their errors with those of the
    // neighbourhood before in 32 bits.
    const double side = std::max<std::int32_t>(MAXPTS, 1);
    return 2 * (side + 2) * (side + 2) * sizeof(double) + 4 * side * side * sizeof(float);
}

// What helps when the kriging systems, or what grows with MAXPTS beside them, cannot be held.
inline constexpr std::string_view kLowerMaxptsAdvice = "set MAXPTS lower, or run where more memory is free";

}  // namespace kestro::engine
