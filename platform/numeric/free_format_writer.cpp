/*
 * Builds an output line by appending items to one string. A number is first turned into text
 * without padding, then appendRightAligned puts blanks before it up to its column width; texts are
 * appended without that step. The item methods return the line itself, so calls can be chained.
 */
#include "platform/numeric/free_format_writer.hpp"

#include <array>
#include <cmath>
#include <string>

#include "platform/numeric/decimal_digits.hpp"
#include "platform/numeric/edit_fields.hpp"

namespace kestro::numeric {
namespace {

// Holds "-2147483648" (11 characters) and one blank.
constexpr std::size_t kIntegerColumns = 12;
// 9 digits tell every 32-bit real apart, 17 every 64-bit real.
constexpr int kReal32Digits = 9;
// Holds the longest normal form, such as "-1.17549435E-38" (15 characters), and one blank.
constexpr std::size_t kReal32Columns = 16;
constexpr int kReal64Digits = 17;
// Holds "-1.7976931348623157E+308" (24 characters) and one blank.
constexpr std::size_t kReal64Columns = 25;

void appendRightAligned(std::string& line, std::string_view field, std::size_t columns) {
    // A field that exactly fills its columns also gets a blank, so neighbouring numbers never run
    // together.
    const std::size_t blanks = field.size() < columns ? columns - field.size() : 1;
    line.append(blanks, ' ');
    line.append(field);
}

std::string realText(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return "0." + std::string(static_cast<std::size_t>(digits - 1), '0');
    std::string text(value < 0 ? "-" : "");
    const detail::ScientificDigits rounded = detail::roundScientific(magnitude, digits);
    // The form is chosen by the exponent after rounding: with 9 digits, 0.0999999999999 rounds up
    // to 0.1 and is written in fixed form.
    if (rounded.exponent >= -1 && rounded.exponent < digits) {
        // Decimals make up the rest of the digits: 1234.56799 has exponent 3, so 9 - 1 - 3 = 5
        // decimals.
        const detail::FixedDigits fixed = detail::roundFixed(magnitude, digits - 1 - rounded.exponent);
        text.append(fixed.text.data(), fixed.length);
        if (rounded.exponent == digits - 1) text.push_back('.');  // no decimals left
        return text;
    }
    text.push_back(rounded.digits[0]);
    text.push_back('.');
    text.append(rounded.digits.data() + 1, static_cast<std::size_t>(digits - 1));
    text.push_back('E');
    const int exponent = rounded.exponent;
    text.push_back(exponent < 0 ? '-' : '+');
    const int exponentMagnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, and a third only from 100 on: 5 gives "05", 308 gives
    // "308".
    if (exponentMagnitude >= 100) text.push_back(static_cast<char>('0' + exponentMagnitude / 100));
    text.push_back(static_cast<char>('0' + exponentMagnitude / 10 % 10));
    text.push_back(static_cast<char>('0' + exponentMagnitude % 10));
    return text;
}

}  // namespace

FreeFormatLine& FreeFormatLine::text(std::string_view value, std::size_t declaredLength) {
    if (declaredLength == 0) {
        m_line.append(value);
    } else {
        detail::appendText(m_line, value.substr(0, declaredLength), -1);
        if (value.size() < declaredLength) m_line.append(declaredLength - value.size(), ' ');
    }
    return *this;
}

FreeFormatLine& FreeFormatLine::integer(std::int64_t value) {
    std::string field;
    // 20 columns hold any 64-bit value, "-9223372036854775808" being the longest; the blanks in
    // front are then cut off so that the field can be aligned anew.
    detail::appendInteger(field, value, static_cast<int>(kIntegerColumns) + 8, -1);
    appendRightAligned(m_line, std::string_view(field).substr(field.find_first_not_of(' ')), kIntegerColumns);
    return *this;
}

FreeFormatLine& FreeFormatLine::real32(float value) {
    appendRightAligned(m_line, realText(static_cast<double>(value), kReal32Digits), kReal32Columns);
    return *this;
}

FreeFormatLine& FreeFormatLine::real64(double value) {
    appendRightAligned(m_line, realText(value, kReal64Digits), kReal64Columns);
    return *this;
}

std::string FreeFormatLine::str() const { return m_line; }

}  // namespace kestro::numeric
