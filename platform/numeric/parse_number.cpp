// Locale-independent number syntax of every reader: optional sign, digits with
// an optional point, an optional exponent introduced by E, e, D or d.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/numeric/free_format_reader.hpp"

namespace kestro::numeric {
namespace {

// Compares against ASCII digits only, so the result does not depend on the locale and a negative
// char is simply not a digit.
bool isDigit(char character) { return character >= '0' && character <= '9'; }

// Tokens up to this length are converted without allocating.
constexpr std::size_t kShortToken = 64;

// Decides whether an out-of-range conversion was an underflow (then the value
// is a signed zero) rather than an overflow: from the position of the first
// non-zero digit and the written exponent.
bool underflows(std::string_view mantissa, long long writtenExponent) {
    // Scaled so that the value lies between 10^(position-1) and 10^position before the written
    // exponent is applied: 12.5 gives 2, and 0.001 gives -2.
    long long position = 0;  // decimal exponent of the first non-zero digit, plus one
    bool afterPoint = false;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    for (const char character : mantissa) {
        if (character == '.') {
            afterPoint = true;
            continue;
        }
        if (!afterPoint) {
            // Leading zeros of the integer part carry no magnitude, so 0012 counts two digits.
            if (integerDigits > 0 || character != '0') ++integerDigits;
        } else if (integerDigits == 0) {
            if (character != '0') break;
            ++leadingFractionZeros;
        }
    }
    position = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
    // The caller asks only about values already known to be out of range, so the sign of the sum
    // is enough: 0.001E-400 gives -402, an underflow, and 12E400 gives 402, an overflow.
    return position + writtenExponent < 0;
}

}  // namespace

namespace {

// Only `text` is folded, so `lowerCase` must already be in lower case or nothing will match.
bool equalIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (character != lowerCase[i]) return false;
    }
    return true;
}

// The mantissa and exponent syntax of a number, without converting it: what
// parseReal refuses only because the value overflows.
bool hasNumberSyntax(std::string_view token) {
    std::size_t index = 0;
    const std::size_t size = token.size();
    if (index < size && (token[index] == '+' || token[index] == '-')) ++index;
    std::size_t digits = 0;
    while (index < size && isDigit(token[index])) ++index, ++digits;
    if (index < size && token[index] == '.') {
        ++index;
        while (index < size && isDigit(token[index])) ++index, ++digits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
    if (digits == 0) return false;
    if (index == size) return true;
    const char letter = token[index];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
    ++index;
    if (index < size && (token[index] == '+' || token[index] == '-')) ++index;
    std::size_t exponentDigits = 0;
    while (index < size && isDigit(token[index])) ++index, ++exponentDigits;
    return exponentDigits > 0 && index == size;
}

}  // namespace

// Tries parseReal first, then the words for infinity and NaN, and last takes a well-formed but too
// large number as an infinity of its sign. On false, `value` is left as it was.
bool parseRealOrNonFinite(std::string_view token, double& value) {
    if (parseReal(token, value)) return true;
    const bool negative = !token.empty() && token.front() == '-';
    std::string_view word = token;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
    if (equalIgnoringCase(word, "inf") || equalIgnoringCase(word, "infinity")) {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // The sign has been removed from `word`, so "-nan" is accepted too and gives the same quiet
    // NaN.
    if (equalIgnoringCase(word, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Only an overflow makes a well-formed number fail above.
    if (!hasNumberSyntax(token)) return false;
    // "1E999" ends here as +infinity and "-1D999" as -infinity.
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
}

// Checks the whole token by hand, then converts a cleaned copy with from_chars. `value` is written
// only on success; an overflow returns false, while an underflow succeeds with a signed zero.
bool parseReal(std::string_view token, double& value) {
    std::size_t index = 0;
    const std::size_t size = token.size();
    bool negative = false;
    if (index < size && (token[index] == '+' || token[index] == '-')) negative = token[index++] == '-';
    const std::size_t mantissaStart = index;
    std::size_t digits = 0;
    while (index < size && isDigit(token[index])) ++index, ++digits;
    if (index < size && token[index] == '.') {
        ++index;
        while (index < size && isDigit(token[index])) ++index, ++digits;
    }
    if (digits == 0) return false;
    const std::size_t mantissaEnd = index;
    long long writtenExponent = 0;
    if (index < size) {
        const char letter = token[index];
        if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
        ++index;
        bool negativeExponent = false;
        if (index < size && (token[index] == '+' || token[index] == '-')) negativeExponent = token[index++] == '-';
        std::size_t exponentDigits = 0;
        while (index < size && isDigit(token[index])) {
            // Stops accumulating at a million, so a long exponent cannot overflow the integer: the
            // largest value reached is 9999999, already far outside the range of a double. Further
            // digits are still consumed and checked.
            if (writtenExponent < 1000000) writtenExponent = writtenExponent * 10 + (token[index] - '0');
            ++index, ++exponentDigits;
        }
        // Refuses an exponent letter without digits, as in "1E" or "1E+", and anything after the
        // exponent, as in "1E5x".
        if (exponentDigits == 0 || index != size) return false;
        if (negativeExponent) writtenExponent = -writtenExponent;
    }

    // from_chars takes neither a leading "+" nor the letter D.
    std::array<char, kShortToken> shortCopy{};
    std::string longCopy;
    // The sign is left out of the copy and applied to the result at the end.
    const std::size_t length = size - mantissaStart;
    char* copy = shortCopy.data();
    if (length > kShortToken) {
        longCopy.resize(length);
        copy = longCopy.data();
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char character = token[mantissaStart + i];
        copy[i] = (character == 'D' || character == 'd') ? 'e' : character;
    }
    double magnitude = 0.0;
    const auto result = std::from_chars(copy, copy + length, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both directions with the same error code, so the text decides:
        // "1E-400" becomes zero and "1E400" is refused.
        if (!underflows(token.substr(mantissaStart, mantissaEnd - mantissaStart), writtenExponent)) return false;
        magnitude = 0.0;
    } else if (result.ec != std::errc() || result.ptr != copy + length) {
        return false;
    }
    if (!std::isfinite(magnitude)) return false;
    // Negating the double keeps the sign of a zero, so "-0" and "-1E-400" both give -0.0.
    value = negative ? -magnitude : magnitude;
    return true;
}

// Accepts just the 32-bit signed range although the result is a long long; a point or an exponent
// is refused as a non-digit.
bool parseInteger(std::string_view token, long long& value) {
    std::size_t index = 0;
    bool negative = false;
    if (index < token.size() && (token[index] == '+' || token[index] == '-')) negative = token[index++] == '-';
    // Catches both the empty token and a sign standing alone.
    if (index == token.size()) return false;
    long long magnitude = 0;
    // 2147483648, the magnitude of the smallest 32-bit integer, one more than a positive value may
    // have.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; index < token.size(); ++index) {
        if (!isDigit(token[index])) return false;
        magnitude = magnitude * 10 + (token[index] - '0');
        // Checking after every digit keeps the magnitude within the limit before the next
        // multiplication, so a token of any length cannot overflow it.
        if (magnitude > kLimit) return false;
    }
    // "-2147483648" passes, but "2147483648" does not.
    if (!negative && magnitude == kLimit) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace kestro::numeric
