#pragma once
// The single edit descriptors, appending one field to a line under
// construction. Shared by EditFormat and the one-descriptor helpers.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro::numeric::detail {

// Widths beyond this are refused when a descriptor list is parsed.
inline constexpr int kMaximumFieldWidth = 1000;

// Iw (minimumDigits < 0) or Iw.m.
void appendInteger(std::string& line, std::int64_t value, int width, int minimumDigits);
// Fw.d; a scale factor k multiplies the value by 10^k.
void appendFixed(std::string& line, double value, int width, int decimals, int scale);
// Ew.d; a scale factor k puts k digits before the point.
void appendExponent(std::string& line, double value, int width, int digits, int scale);
// Gw.d; the scale factor only applies when the exponent form is chosen.
void appendGeneral(std::string& line, double value, int width, int digits, int scale);
// Aw (width >= 0) or A (width < 0).
void appendText(std::string& line, std::string_view text, int width);

}  // namespace kestro::numeric::detail
