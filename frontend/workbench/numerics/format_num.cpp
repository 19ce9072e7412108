#include "frontend/workbench/numerics/format_num.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/numeric/decimal_digits.hpp"

namespace kestro::workbench {
namespace {

struct DecimalsRow {
    double largest;  // the row applies when the magnitude is at most this
    int decimals;
};

// Tested in order, the last row that applies wins, so smaller magnitudes get
// more decimals; a magnitude above 999999 keeps none.
constexpr std::array<DecimalsRow, 9> kDecimalsRows{{
    {999999.0, 0},
    {9999.0, 1},
    {99.0, 2},
    {9.0, 3},
    {0.9, 4},
    {0.09, 5},
    {0.009, 6},
    {0.0009, 7},
    {9e-5, 7},
}};
// At or below this magnitude the fixed forms lose the value: exponent form.
constexpr double kExponentFormLargest = 9e-6;
constexpr int kExponentFormDigits = 4;

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// "d.ddd" without trailing zeros (and without the point when nothing follows
// it), then "E", "-" for a negative exponent and at least two exponent digits.
std::string exponentForm(double magnitude, int significantDigits) {
    const auto rounded = numeric::detail::roundScientific(magnitude, significantDigits);
    std::string_view digits(rounded.digits.data(), static_cast<std::size_t>(rounded.count));
    while (digits.size() > 1 && digits.back() == '0') digits.remove_suffix(1);
    std::string text(1, digits.front());
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    text += 'E';
    if (rounded.exponent < 0) text += '-';
    const int exponent = std::abs(rounded.exponent);
    if (exponent < 10) text += '0';
    text += std::to_string(exponent);
    return text;
}

std::string fixedForm(double magnitude, int decimals) {
    const auto rounded = numeric::detail::roundFixed(magnitude, decimals);
    return std::string(rounded.text.data(), rounded.length);
}

}  // namespace

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return "0";
    const std::string sign = value < 0 ? "-" : "";
    if (magnitude <= kExponentFormLargest)
        return sign + exponentForm(magnitude, kExponentFormDigits);
    int decimals = 0;
    for (const DecimalsRow& row : kDecimalsRows)
        if (magnitude <= row.largest) decimals = row.decimals;
    return sign + fixedForm(magnitude, decimals);
}

}  // namespace kestro::workbench
