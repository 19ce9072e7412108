#include "plot/pair_colours.hpp"

#include <algorithm>
#include <cmath>

namespace kestro::workbench {
namespace {

double share(double value) { return std::clamp(value, 0.0, 1.0); }

int takenOff(double part) { return 255 - static_cast<int>(std::floor(255.0 * part)); }

}  // namespace

RgbColour pair_colour(int index) {
    const double t = static_cast<double>(index) / 255.0;
    const double a = share(4.0 * (t - 0.25));
    const double b = share(4.0 * std::fabs(t - 0.5) - 1.0);
    const double c = share(4.0 * (0.75 - t));
    return {takenOff(a), takenOff(b), takenOff(c)};
}

int pair_colour_index(double pairs, double fewest, double most) {
    const double spread = most - fewest;
    if (!(spread > 0.0)) return 1;
    double q = 255.0 * (pairs - fewest) / spread;
    if (!(q > 1.0)) q = 1.0;  // also a count that is not a number
    if (q > 255.0) q = 255.0;
    return static_cast<int>(std::nearbyint(q));
}

}  // namespace kestro::workbench
