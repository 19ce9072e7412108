#pragma once
// Rounded axis and legend scales: a data range and a number of tick marks give
// a rounded minimum, a step (1, 1.2, 1.6, 2, 2.5, 3, 4, 5, 6, 8 or 10 times a
// power of ten) and a rounded maximum, n - 1 steps apart. The rounded window
// is centred on the range and need not enclose it.
#include <optional>

namespace kestro::frontend {

struct NiceScale {
    double minimum = 0;
    double step = 0;
    double maximum = 0;  // minimum + (tickCount - 1) x step, the span rounded to 32 bits
};

// No scale (the caller keeps its previous one) when tickCount <= 1, when
// maximum < minimum, or when the range or the scale is not finite.
std::optional<NiceScale> niceScale(double minimum, double maximum, int tickCount);

}  // namespace kestro::frontend
