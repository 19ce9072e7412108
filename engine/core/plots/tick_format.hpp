#pragma once
// The edit descriptor for writing a plot's tick value in a 10-column field:
// fixed form with as many decimals as its magnitude needs, exponent form for
// very large and very small values.
#include <string>

namespace kestro::engine {

// Nine characters, e.g. "(f10.2)  ", usable as the format of the write.
std::string tickFormat(double V);

// V written in the format tickFormat chooses for it (10 characters).
std::string tickText(double V);

}  // namespace kestro::engine
