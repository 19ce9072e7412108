#pragma once
// Decimal digits of a binary floating value, rounded to nearest with ties
// (values exactly halfway, such as 2.5 or 0.125) going away from zero, as a
// person rounds by hand. Used by the edit-descriptor and free-format writers.
#include <array>
#include <cstddef>

namespace kestro::numeric::detail {

// Largest number of significant digits the scientific rounding supports.
inline constexpr int kMaximumSignificantDigits = 60;
// Largest number of decimals the fixed rounding supports.
inline constexpr int kMaximumDecimals = 60;

struct ScientificDigits {
    std::array<char, kMaximumSignificantDigits + 1> digits{};  // '0'..'9', count of them
    int count = 0;
    int exponent = 0;  // the value is d1.d2d3... times 10^exponent
};

// `count` (1..kMaximumSignificantDigits) significant digits of magnitude > 0.
ScientificDigits roundScientific(double magnitude, int count);

// Holds "iii.fff" (no point when decimals == 0): room for every finite double.
struct FixedDigits {
    std::array<char, 400> text{};
    std::size_t length = 0;
};

// magnitude >= 0 with `decimals` (0..kMaximumDecimals) decimals.
FixedDigits roundFixed(double magnitude, int decimals);

// Whether magnitude * 10^power is a whole number (power may be negative).
bool isWholeAfterScaling(double magnitude, int power);

}  // namespace kestro::numeric::detail
