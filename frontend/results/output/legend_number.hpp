#pragma once
// The texts under the legend strips: a scale's minimum and maximum in a
// number mask chosen by magnitude.
#include <string>

namespace kestro::frontend {

// By the magnitude a: 0 as "0"; up to 0.009 one digit and an exponent
// ("5.E-03"); up to 0.09 three decimals ("0.050"); up to 0.9 two ("0.50");
// up to 9.9 one ("5.0"); up to 99999 none ("500"); above, one digit and an
// exponent ("1.E05"). Digits are rounded half away from zero; the sign is
// kept. Not locale-dependent.
std::string formatLegendNumber(double value);

}  // namespace kestro::frontend
