#pragma once
// Floating values become integers only after clamping in floating point, so
// a huge, infinite or NaN value can never reach an undefined conversion.
#include <cmath>
#include <cstdint>

namespace kestro::fit {

// Truncates toward zero after clamping to [lowest, highest]; NaN gives lowest.
inline std::int32_t truncateToInt32(double value, std::int32_t lowest, std::int32_t highest) {
    if (!(value >= static_cast<double>(lowest))) {
        return lowest;
    }
    if (value >= static_cast<double>(highest)) {
        return highest;
    }
    return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace kestro::fit
