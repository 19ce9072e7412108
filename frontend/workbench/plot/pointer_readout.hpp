#pragma once
// The cross-hair read-out: "X = " and "Y = " followed by the pointer's plot
// coordinates in single precision, up to seven significant digits.
#include <string>

namespace kestro::workbench {

// 12.5 gives "12.5", 0.1 "0.1", 12345678 "1.234568E+07". Locale-free.
std::string singlePrecisionText(double value);

}  // namespace kestro::workbench
