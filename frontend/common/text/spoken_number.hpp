#pragma once
// Numbers as a screen reader should say them in a description: a plain
// decimal with its zero before the point ("0.2", not ".2"), at most seven
// significant digits as the 32-bit values of scales and labels hold
// ("1.6", not "1.60000002384186"), no trailing zeros.
#include <string>
#include <string_view>

namespace kestro::frontend {

// Magnitudes from 1E-06 up to below 1E+15 in plain decimal form; others in
// exponent form ("1.5E-08"); "NaN", "Infinity" and "-Infinity" as words.
std::string spokenNumber(double value);

// A number label's text as said: a number (blanks, a missing leading zero
// or a short exponent form such as "5.E-03" allowed) as spokenNumber gives
// it, any other text without its surrounding blanks.
std::string spokenLabel(std::string_view label);

}  // namespace kestro::frontend
