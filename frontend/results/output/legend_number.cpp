#include "frontend/results/output/legend_number.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kestro::frontend {

namespace {

// A magnitude as its decimal digits and the place of the point: the value is
// 0.<digits> x 10^point. From the shortest text that reads back as the
// double, so 0.125 rounds as the decimal 0.125 does.
struct Decimal {
    std::string digits;
    int point = 0;
};

Decimal decimalOf(double magnitude) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') decimal.digits += text[i];
    decimal.point = std::atoi(text.c_str() + e + 1) + 1;
    return decimal;
}

// The first `keep` digits, rounded half away from zero on the next one; a
// carry out of the first digit adds a digit in front (and moves the point).
Decimal roundedTo(Decimal decimal, int keep) {
    if (keep < 0) return {std::string(), decimal.point};
    const auto kept = static_cast<std::size_t>(keep);
    const bool up = kept < decimal.digits.size() && decimal.digits[kept] >= '5';
    decimal.digits.resize(kept, '0');
    if (!up) return decimal;
    int i = keep - 1;
    for (; i >= 0 && decimal.digits[static_cast<std::size_t>(i)] == '9'; --i)
        decimal.digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
        ++decimal.digits[static_cast<std::size_t>(i)];
    } else {
        decimal.digits.insert(decimal.digits.begin(), '1');
        ++decimal.point;
    }
    return decimal;
}

// "##0.000" and its kin: at least one whole digit, `decimals` after the point.
std::string fixedText(double magnitude, int decimals) {
    const Decimal decimal = decimalOf(magnitude);
    const Decimal rounded = roundedTo(decimal, decimal.point + decimals);
    // Digits of round(magnitude x 10^decimals), with zeros in front up to the point.
    std::string digits = rounded.digits;
    const int wanted = decimals + 1;
    if (static_cast<int>(digits.size()) < wanted) digits.insert(0, static_cast<std::size_t>(wanted) - digits.size(), '0');
    if (decimals == 0) return digits;
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

// "0.E-00" and "0.E00": one digit, the point, E, the exponent in at least two
// digits (its minus sign only when negative).
std::string exponentText(double magnitude) {
    const Decimal rounded = roundedTo(decimalOf(magnitude), 1);
    const int exponent = rounded.point - 1;
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2) power.insert(0, 1, '0');
    return rounded.digits.substr(0, 1) + ".E" + (exponent < 0 ? "-" : "") + power;
}

}  // namespace

std::string formatLegendNumber(double value) {
    const double a = std::fabs(value);
    if (!std::isfinite(a)) return std::string();
    if (a == 0) return "0";
    std::string text;
    if (a <= 0.009) text = exponentText(a);
    else if (a <= 0.09) text = fixedText(a, 3);
    else if (a <= 0.9) text = fixedText(a, 2);
    else if (a <= 9.9) text = fixedText(a, 1);
    else if (a <= 99999) text = fixedText(a, 0);
    else text = exponentText(a);
    return value < 0 ? "-" + text : text;
}

}  // namespace kestro::frontend
