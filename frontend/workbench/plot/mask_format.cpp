/*
 * Rounds the magnitude to decimal text first, then settles padding and sign from the rounded
 * digits. With one required digit and one decimal, -0.04 thus becomes "0.0".
 */
#include "frontend/workbench/plot/mask_format.hpp"

#include <algorithm>
#include <cmath>

#include "platform/numeric/decimal_digits.hpp"

namespace kestro::workbench {

std::string maskFormat(double value, int minimumIntegerDigits, int decimals, const std::string& prefix) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, numeric::detail::kMaximumDecimals);
    const numeric::detail::FixedDigits rounded = numeric::detail::roundFixed(std::fabs(value), decimals);
    const std::string digits(rounded.text.data(), rounded.length);
    // Without a point, find returns npos; the minimum makes that the text's length, leaving the
    // fraction empty.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string whole = digits.substr(0, point);
    const std::string fraction = digits.substr(point);
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    // A whole part of zeros only is erased entirely, and the padding below restores just the
    // digits required.
    whole.erase(0, std::min(firstNonZero, whole.size()));
    if (static_cast<int>(whole.size()) < minimumIntegerDigits)
        whole.insert(0, static_cast<std::size_t>(minimumIntegerDigits) - whole.size(), '0');
    const bool roundsToZero = digits.find_first_of("123456789") == std::string::npos;
    const std::string sign = value < 0 && !roundsToZero ? "-" : "";
    return prefix + sign + whole + fraction;
}

}  // namespace kestro::workbench
