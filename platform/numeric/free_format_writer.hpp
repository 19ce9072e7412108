#pragma once
// List-directed ("free-format") output lines: one blank, then the items.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro::numeric {

// Builds one free-format line. The free form of numbers:
//   32-bit integers  right-aligned in 12 columns;
//   32-bit reals     9 significant digits (G-style: fixed for 0.1 <= |v| < 1E9,
//                    otherwise exponent form), right-aligned in 16 columns;
//   64-bit reals     17 significant digits, right-aligned in 25 columns;
//   texts            as stored, blank-padded to their declared length.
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
