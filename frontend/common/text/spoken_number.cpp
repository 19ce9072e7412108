/*
 * Turns a number, or a label that may hold one, into the form to be spoken. spokenNumber works on
 * the magnitude alone: the exponent after rounding chooses plain or exponent form, trailing zeros
 * of the fraction go, and the sign is put back last. spokenLabel sends number labels the same way
 * and passes other words through.
 */
#include "frontend/common/text/spoken_number.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "frontend/common/text/number_text.hpp"

namespace kestro::frontend {

namespace {

// As many digits as a 32-bit value holds for sure.
constexpr int kSpokenDigits = 7;
// Decimal exponents said in plain form: 0.000001 and 999999999999999.
constexpr int kSmallestPlainExponent = -6;
constexpr int kLargestPlainExponent = 14;

// The fraction's zeros at its end, and then a point with nothing after it.
std::string withoutTrailingZeros(std::string text) {
    // Without a point the zeros count: "100" must not become "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// The decimal exponent of `magnitude` once rounded to the spoken digits.
int roundedExponent(double magnitude) {
    // Taken from the rounded text since rounding can carry: 0.00000099999999 becomes 1.000000e-06,
    // so the exponent is -6 and the plain form is chosen.
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, kSpokenDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    return std::atoi(std::string(text.substr(text.find('e') + 1)).c_str());
}

std::string plainForm(double magnitude, int exponent) {
    // Seven digits in all: 2.5 has exponent 0 and gets 6 decimals. From exponent 6 on there are no
    // decimals, but whole digits stay, so 123456789 keeps all nine.
    const int decimals = std::max(0, kSpokenDigits - 1 - exponent);
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, decimals);
    return withoutTrailingZeros(std::string(buffer.data(), written.ptr));
}

std::string exponentForm(double magnitude) {
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, kSpokenDigits - 1);
    const std::string text(buffer.data(), written.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string power = std::to_string(std::abs(exponent));
    // Just the exponents -7 to -9 arrive here with one digit, as those nearer zero take the plain
    // form: 2e-7 gives "2E-07".
    if (power.size() < 2) power.insert(0, 1, '0');
    return withoutTrailingZeros(text.substr(0, e)) + (exponent < 0 ? "E-" : "E+") + power;
}

}  // namespace

std::string spokenNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return "0";
    const int exponent = roundedExponent(magnitude);
    const bool plain = exponent >= kSmallestPlainExponent && exponent <= kLargestPlainExponent;
    const std::string digits = plain ? plainForm(magnitude, exponent) : exponentForm(magnitude);
    if (digits == "0") return "0";
    return value < 0 ? "-" + digits : digits;
}

std::string spokenLabel(std::string_view label) {
    const std::size_t first = label.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::string_view trimmed = label.substr(first, label.find_last_not_of(' ') - first + 1);
    // Words stay as they are; a number label is rewritten, so ".25" becomes "0.25" and "1E3"
    // becomes "1000".
    if (!isNumberText(trimmed)) return std::string(trimmed);
    return spokenNumber(numberOfText(trimmed));
}

}  // namespace kestro::frontend
