/*
 * Turns a double into read-out text by narrowing it to float, naming the values that are not
 * finite, and leaving the digits of the rest to std::to_chars.
 */
#include "frontend/workbench/plot/pointer_readout.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace kestro::workbench {
namespace {

constexpr int kSingleDigits = 7;

}  // namespace

std::string singlePrecisionText(double value) {
    const float single = static_cast<float>(value);
    if (std::isnan(single)) return "NaN";
    if (std::isinf(single)) return single < 0 ? "-Infinity" : "Infinity";
    std::array<char, 32> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), single, std::chars_format::general, kSingleDigits);
    std::string text(buffer.data(), written.ptr);
    // to_chars writes a lower-case e; text without an exponent passes unchanged.
    if (const std::size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

}  // namespace kestro::workbench
