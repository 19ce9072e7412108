#pragma once
// Numbers as the forms program reads them from text boxes and writes them
// into files and text boxes. Locale-independent: the same bytes whatever the
// C library's locale says.
#include <string>
#include <string_view>

namespace kestro::frontend {

// The number a text begins with. Blanks, tabs and line feeds anywhere are
// ignored; "." is the decimal point; an exponent (E or D, either case,
// optional sign) is taken when digits follow it. A text that does not begin
// with a number gives 0. A magnitude beyond the double range gives an
// infinity of its sign; one below it gives 0.
double numberOfText(std::string_view text);

// Whether the whole text (blanks ignored) is one number as numberOfText
// reads it: false for an empty text, a word, or a number with text after it.
bool isNumberText(std::string_view text);

// The number text: a blank before a value that is not negative or the minus
// before a negative one, at most 15 significant digits, "." as the point,
// no zero before the point below 1 and no point for whole values, exponent
// form ("1E+20", "1.5E-05") when the decimal exponent is below -4 or 15 and
// above, then one blank. 10 gives " 10 ", -0.5 gives "-.5 ".
std::string numberText(double value);

// The same without the surrounding blank and sign blank: what a text box
// shows ("10", "-.5", "1E+20").
std::string bareNumberText(double value);

// The number text of a 32-bit value: at most 7 significant digits, exponent
// form when the decimal exponent is below -4 or 7 and above. 125.5f gives
// " 125.5 ", 0.1f gives " .1 " (not its binary expansion).
std::string singleNumberText(float value);

}  // namespace kestro::frontend
