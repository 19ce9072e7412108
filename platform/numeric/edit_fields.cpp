#include "platform/numeric/edit_fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/numeric/decimal_digits.hpp"
#include "platform/numeric/edit_format.hpp"

namespace kestro::numeric::detail {
namespace {

// G leaves this many blanks after its fixed form, where an exponent would stand.
constexpr int kGeneralExponentColumns = 4;
// Exponents with more digits than this have no room in Ew.d.
constexpr int kLargestThreeDigitExponent = 999;
constexpr int kLargestTwoDigitExponent = 99;

void appendStars(std::string& line, int width) { line.append(static_cast<std::size_t>(std::max(width, 0)), '*'); }

// Right-aligns `field` (already built) in `width` columns, or stars when it does not fit.
void appendRightAligned(std::string& line, std::string_view field, int width) {
    if (width < 0 || field.size() > static_cast<std::size_t>(width)) {
        appendStars(line, width);
        return;
    }
    line.append(static_cast<std::size_t>(width) - field.size(), ' ');
    line.append(field);
}

// Infinities and NaNs, which the formats cannot show as numbers.
void appendNonFinite(std::string& line, double value, int width) {
    if (std::isnan(value)) {
        appendRightAligned(line, "NaN", width);
        return;
    }
    const bool negative = value < 0;
    std::string_view longForm = negative ? "-Infinity" : "Infinity";
    std::string_view shortForm = negative ? "-Inf" : "Inf";
    appendRightAligned(line, longForm.size() <= static_cast<std::size_t>(std::max(width, 0)) ? longForm : shortForm,
                       width);
}

}  // namespace

void appendInteger(std::string& line, std::int64_t value, int width, int minimumDigits) {
    std::array<char, 32> digits{};
    // Magnitude without overflow for the most negative value.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (minimumDigits == 0 && value == 0) count = 0;  // I w.0 of zero is all blanks
    const std::size_t wanted = minimumDigits > 0 ? static_cast<std::size_t>(minimumDigits) : 0;
    const std::size_t shown = std::max(count, wanted);
    const std::size_t length = shown + (value < 0 ? 1 : 0);
    if (width < 0 || length > static_cast<std::size_t>(width)) {
        appendStars(line, width);
        return;
    }
    line.append(static_cast<std::size_t>(width) - length, ' ');
    if (value < 0) line.push_back('-');
    line.append(shown - count, '0');
    for (std::size_t i = count; i > 0; --i) line.push_back(digits[i - 1]);
}

void appendFixed(std::string& line, double value, int width, int decimals, int scale) {
    if (!std::isfinite(value)) {
        appendNonFinite(line, value, width);
        return;
    }
    if (decimals < 0 || decimals > kMaximumDecimals) {
        appendStars(line, width);
        return;
    }
    const double scaled = scale == 0 ? value : value * std::pow(10.0, scale);
    const FixedDigits fixed = roundFixed(std::fabs(scaled), decimals);
    std::string_view digits(fixed.text.data(), fixed.length);
    const bool isZero = digits.find_first_not_of("0.") == std::string_view::npos;
    // A rounded zero is shown without a sign, whatever the sign of the value.
    const bool negative = scaled < 0 && !isZero;
    std::size_t length = digits.size() + (decimals == 0 ? 1 : 0) + (negative ? 1 : 0);
    // The zero before the point is dropped when the field is one column short.
    const bool optionalZero = decimals > 0 && digits.size() > 1 && digits[0] == '0' && digits[1] == '.';
    if (optionalZero && width >= 0 && length == static_cast<std::size_t>(width) + 1) {
        digits.remove_prefix(1);
        --length;
    }
    if (width < 0 || length > static_cast<std::size_t>(width)) {
        appendStars(line, width);
        return;
    }
    line.append(static_cast<std::size_t>(width) - length, ' ');
    if (negative) line.push_back('-');
    line.append(digits);
    if (decimals == 0) line.push_back('.');
}

void appendExponent(std::string& line, double value, int width, int digits, int scale) {
    if (!std::isfinite(value)) {
        appendNonFinite(line, value, width);
        return;
    }
    // The scale factor must leave at least one significant digit.
    if (digits < 0 || scale <= -digits || scale > digits + 1) {
        appendStars(line, width);
        return;
    }
    const int significant = scale > 0 ? digits + 1 : digits + scale;
    if (significant > kMaximumSignificantDigits) {
        appendStars(line, width);
        return;
    }
    const double magnitude = std::fabs(value);
    ScientificDigits rounded;
    int exponent = 0;
    if (magnitude == 0.0) {
        rounded.count = significant;
        std::fill_n(rounded.digits.begin(), significant, '0');
    } else {
        rounded = roundScientific(magnitude, significant);
        exponent = rounded.exponent + 1 - scale;
    }
    const int exponentMagnitude = exponent < 0 ? -exponent : exponent;
    if (exponentMagnitude > kLargestThreeDigitExponent) {
        appendStars(line, width);
        return;
    }

    std::array<char, kMaximumSignificantDigits + 16> field{};
    std::size_t length = 0;
    bool optionalZero = false;
    if (value < 0 && magnitude != 0.0) field[length++] = '-';
    const auto* digit = rounded.digits.data();
    if (scale > 0) {
        for (int i = 0; i < scale; ++i) field[length++] = *digit++;
        field[length++] = '.';
        for (int i = scale; i < significant; ++i) field[length++] = *digit++;
    } else {
        optionalZero = true;
        field[length++] = '0';
        field[length++] = '.';
        for (int i = 0; i < -scale; ++i) field[length++] = '0';
        for (int i = 0; i < significant; ++i) field[length++] = *digit++;
    }
    const std::size_t letterAt = length;
    field[length++] = 'E';
    field[length++] = exponent < 0 ? '-' : '+';
    if (exponentMagnitude > kLargestTwoDigitExponent) field[length++] = static_cast<char>('0' + exponentMagnitude / 100);
    field[length++] = static_cast<char>('0' + exponentMagnitude / 10 % 10);
    field[length++] = static_cast<char>('0' + exponentMagnitude % 10);
    // Three exponent digits keep the letter where the field has room for it,
    // so every reader takes the whole number ("0.32000E-104"); only a field
    // too narrow for it gives the letter's place to the digits ("0.32000-104").
    if (exponentMagnitude > kLargestTwoDigitExponent && width >= 0 &&
        length > static_cast<std::size_t>(width)) {
        std::copy(field.begin() + letterAt + 1, field.begin() + length, field.begin() + letterAt);
        --length;
    }

    std::string_view text(field.data(), length);
    if (optionalZero && width >= 0 && length == static_cast<std::size_t>(width) + 1) {
        // Drop the zero before the point: "-0.1E+01" becomes "-.1E+01".
        const std::size_t zeroAt = text[0] == '-' ? 1 : 0;
        std::string shortened(text);
        shortened.erase(zeroAt, 1);
        appendRightAligned(line, shortened, width);
        return;
    }
    appendRightAligned(line, text, width);
}

void appendGeneral(std::string& line, double value, int width, int digits, int scale) {
    if (!std::isfinite(value)) {
        appendNonFinite(line, value, width);
        return;
    }
    if (digits < 1 || digits > kMaximumSignificantDigits || width < kGeneralExponentColumns + 1) {
        appendStars(line, width);
        return;
    }
    const int fixedWidth = width - kGeneralExponentColumns;
    int decimals = -1;
    if (value == 0.0) {
        decimals = digits - 1;
    } else {
        // The choice is made on the value rounded to `digits` digits, so 99999.5
        // under G12.5 (which rounds to 100000) takes the exponent form.
        const int exponent = roundScientific(std::fabs(value), digits).exponent;
        if (exponent >= -1 && exponent <= digits - 1) decimals = digits - 1 - exponent;
    }
    if (decimals < 0) {
        appendExponent(line, value, width, digits, scale);
        return;
    }
    const std::size_t start = line.size();
    appendFixed(line, value, fixedWidth, decimals, 0);
    if (line[start] == '*') {
        line.resize(start);
        appendStars(line, width);
        return;
    }
    line.append(kGeneralExponentColumns, ' ');
}

void appendText(std::string& line, std::string_view text, int width) {
    if (width < 0) {
        line.append(text);
        return;
    }
    const auto columns = static_cast<std::size_t>(width);
    if (text.size() >= columns) {
        line.append(text.substr(0, columns));
        return;
    }
    line.append(columns - text.size(), ' ');
    line.append(text);
}

}  // namespace kestro::numeric::detail

namespace kestro::numeric {

std::string formatI(std::int64_t value, int width) {
    std::string field;
    detail::appendInteger(field, value, width, -1);
    return field;
}

std::string formatF(double value, int width, int decimals) {
    std::string field;
    detail::appendFixed(field, value, width, decimals, 0);
    return field;
}

std::string formatE(double value, int width, int digits, int scale) {
    std::string field;
    detail::appendExponent(field, value, width, digits, scale);
    return field;
}

std::string formatG(double value, int width, int digits) {
    std::string field;
    detail::appendGeneral(field, value, width, digits, 0);
    return field;
}

}  // namespace kestro::numeric
