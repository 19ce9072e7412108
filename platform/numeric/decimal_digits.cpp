#include "platform/numeric/decimal_digits.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kestro::numeric::detail {
namespace {

// std::to_chars rounds exact halves to even; we want them away from zero. A
// half can only occur when the value has exactly one more digit than asked
// for, that digit is 5 and the longer form is exact: then round up by hand.
bool carryUp(char* first, char* last) {
    for (char* position = last; position != first;) {
        --position;
        if (*position == '.') continue;
        if (*position != '9') {
            ++*position;
            return false;
        }
        *position = '0';
    }
    return true;  // every digit was 9: the caller adds a leading 1
}

int parseExponent(const char* first, const char* last) {
    int exponent = 0;
    std::from_chars(*first == '+' ? first + 1 : first, last, exponent);
    return exponent;
}

}  // namespace

bool isWholeAfterScaling(double magnitude, int power) {
    if (magnitude == 0.0) return true;
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(magnitude), &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int trailingZeros = std::countr_zero(mantissa);
    mantissa >>= trailingZeros;
    const int twos = binaryExponent - 53 + trailingZeros;  // magnitude = mantissa * 2^twos, mantissa odd
    if (power >= 0) return twos + power >= 0;
    // Dividing by 10^-power needs that many factors 2 and 5; an odd 53-bit
    // mantissa holds at most 22 factors 5.
    const int divisor = -power;
    if (twos < divisor || divisor > 22) return false;
    std::uint64_t five = 1;
    for (int i = 0; i < divisor; ++i) five *= 5;
    return mantissa % five == 0;
}

ScientificDigits roundScientific(double magnitude, int count) {
    ScientificDigits result;
    result.count = count;
    std::array<char, kMaximumSignificantDigits + 16> buffer{};
    char* const first = buffer.data();
    char* const bufferEnd = first + buffer.size();

    // One digit more than asked: "d.ddd...de+xx".
    const auto longer = std::to_chars(first, bufferEnd, magnitude, std::chars_format::scientific, count);
    const char* exponentMark = first;
    while (exponentMark != longer.ptr && *exponentMark != 'e') ++exponentMark;
    const int longerExponent = parseExponent(exponentMark + 1, longer.ptr);
    const char lastDigit = *(exponentMark - 1);
    if (lastDigit == '5' && isWholeAfterScaling(magnitude, count - longerExponent)) {
        // An exact half: keep the first `count` digits and round them up.
        int written = 0;
        for (const char* position = first; position != exponentMark - 1 && written < count; ++position) {
            if (*position != '.') result.digits[static_cast<std::size_t>(written++)] = *position;
        }
        char* digitsFirst = result.digits.data();
        result.exponent = longerExponent;
        if (carryUp(digitsFirst, digitsFirst + count)) {
            digitsFirst[0] = '1';
            result.exponent += 1;
        }
        return result;
    }

    const auto exact = std::to_chars(first, bufferEnd, magnitude, std::chars_format::scientific, count - 1);
    int written = 0;
    const char* position = first;
    for (; position != exact.ptr && *position != 'e'; ++position) {
        if (*position != '.') result.digits[static_cast<std::size_t>(written++)] = *position;
    }
    result.exponent = parseExponent(position + 1, exact.ptr);
    return result;
}

FixedDigits roundFixed(double magnitude, int decimals) {
    FixedDigits result;
    char* const first = result.text.data();
    char* const last = first + result.text.size() - 1;  // room for a leading carry digit

    const auto longer = std::to_chars(first + 1, last, magnitude, std::chars_format::fixed, decimals + 1);
    if (*(longer.ptr - 1) == '5' && isWholeAfterScaling(magnitude, decimals + 1)) {
        char* end = longer.ptr - 1;  // drop the half digit
        if (decimals == 0) --end;    // and the point before it
        if (carryUp(first + 1, end)) {
            first[0] = '1';
            result.length = static_cast<std::size_t>(end - first);
            return result;
        }
        std::size_t length = static_cast<std::size_t>(end - (first + 1));
        for (std::size_t i = 0; i < length; ++i) first[i] = first[i + 1];
        result.length = length;
        return result;
    }
    const auto exact = std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals);
    result.length = static_cast<std::size_t>(exact.ptr - first);
    return result;
}

}  // namespace kestro::numeric::detail
