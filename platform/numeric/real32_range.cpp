/*
 * Prints a double with up to eight significant digits, and NaN without a sign.
 */
#include "platform/numeric/real32_range.hpp"

#include <cstdio>

namespace kestro::numeric {

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", value);
    return text;
}

}  // namespace kestro::numeric
