#pragma once
// List-directed ("free-format") output lines: one blank, then the items.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro::numeric {

// Builds one free-format line. The free form of numbers:
//   integers         right-aligned in 12 columns;
//   32-bit reals     9 significant digits, right-aligned in 16 columns;
//   64-bit reals     17 significant digits, right-aligned in 25 columns.
// A real whose value rounded to those digits lies from 0.1 up to below 10^digits
// is written in fixed form with every one of its digits ("1.50000000",
// "1234.56799"); 0 as "0.00000000" (digits - 1 decimals); every other value
// with one digit before the point and an exponent ("1.00000000E-05",
// "1.0000000000000000E+100"). Rounding is to nearest, so the digits always
// read back to the same 32-bit or 64-bit value. A zero carries no minus sign;
// NaN and infinities are written as "NaN", "Infinity", "-Infinity".
// A number wider than its columns keeps one blank before it.
// Texts are written as stored; with a declared length they are blank-padded
// or cut to it.
// Items follow each other directly (each number's field starts with blanks).
class FreeFormatLine {
public:
    FreeFormatLine& text(std::string_view value, std::size_t declaredLength = 0);
    FreeFormatLine& integer(std::int64_t value);
    FreeFormatLine& real32(float value);
    FreeFormatLine& real64(double value);
    // The finished line, without a line end; trailing blanks are kept only
    // where a text's declared length put them.
    std::string str() const;

private:
    std::string m_line = " ";
};

}  // namespace kestro::numeric
