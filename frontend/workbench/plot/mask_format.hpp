#pragma once
// The plot's digit masks: "###0" and "###0.0" (at least one digit before
// the point), " #####" (a blank, then the digits, none for 0) and the
// "#######" of the pair-count labels. Locale-free, halves rounded away from
// zero.
#include <string>

namespace kestro::workbench {

// `value` rounded to `decimals` decimals, with at least `minimumIntegerDigits`
// digits before the point (leading zeros beyond those dropped, so 0 with no
// required digit and no decimals is empty), a minus sign before a negative
// value that does not round to 0, and `prefix` before it all. A value that is
// not finite gives its name ("NaN", "Infinity", "-Infinity").
std::string maskFormat(double value, int minimumIntegerDigits, int decimals, const std::string& prefix = {});

}  // namespace kestro::workbench
