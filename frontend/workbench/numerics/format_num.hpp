#pragma once
// The workbench's number text by magnitude. It is built from the value's
// exact binary digits, never through the C locale: the same bytes under any
// regional settings, with "." as the decimal point.
#include <string>

namespace kestro::workbench {

// The text of every value the workbench shows, hands back or reports: the
// number of decimals follows the magnitude (none above 9999, then one more per
// step down, up to seven from 0.0009 down to just above 9e-6), below that a
// short exponent form ("5.3E-06", at most four significant digits), and "0"
// for zero. Halves are rounded away from zero. Not-a-number and infinities
// give "NaN", "Infinity" and "-Infinity".
std::string formatNumber(double value);

}  // namespace kestro::workbench
