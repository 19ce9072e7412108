/*
 * Maps a pair count linearly to a colour index, and an index to its colour.
 */
#include "frontend/workbench/plot/pair_colours.hpp"

#include <cmath>

namespace kestro::workbench {

RgbColour pairColour(int index) {
    // Built once, on the first call.
    static const frontend::ColourTable table = frontend::ColourTable::computed();
    const frontend::Rgb& colour = table[index];
    return {colour.red, colour.green, colour.blue};
}

int pairColourIndex(double pairs, double fewest, double most) {
    const double spread = most - fewest;
    if (!(spread > 0.0)) return 1;
    double q = 255.0 * (pairs - fewest) / spread;
    if (!(q > 1.0)) q = 1.0;  // also a count that is not a number
    if (q > 255.0) q = 255.0;
    // With counts from 10 to 20, 15 gives 127.5 and so index 128.
    return static_cast<int>(std::nearbyint(q));
}

}  // namespace kestro::workbench
