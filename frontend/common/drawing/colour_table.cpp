#include "frontend/common/drawing/colour_table.hpp"

#include <algorithm>
#include <cmath>

namespace kestro::frontend {

namespace {

double unitClamped(double value) { return std::clamp(value, 0.0, 1.0); }

std::uint8_t component(double share) { return static_cast<std::uint8_t>(255 - std::floor(255 * share)); }

}  // namespace

ColourTable ColourTable::computed() {
    ColourTable table;
    for (int index = 1; index <= kColourCount; ++index) {
        const double r = index / 255.0;
        const double c1 = unitClamped(4 * (r - 0.25));
        const double c2 = unitClamped(4 * std::fabs(r - 0.5) - 1);
        const double c3 = unitClamped(4 * (0.75 - r));
        table.m_entries[static_cast<std::size_t>(index - 1)] = {component(c1), component(c2), component(c3)};
    }
    return table;
}

ColourTable ColourTable::painting(bool blueRed) {
    const ColourTable table = computed();
    if (!blueRed) return table;
    ColourTable reversed;
    std::reverse_copy(table.m_entries.begin(), table.m_entries.end(), reversed.m_entries.begin());
    return reversed;
}

int colourIndex(double value, double low, double high) {
    const double scaled = std::floor((value - low) * kColourCount / (high - low));
    // Clamped while still floating: a value far off the scale, an infinity
    // or a not-a-number never reaches the integer conversion.
    if (!(scaled > 0)) return 1;
    if (scaled > kColourCount) return kColourCount;
    return static_cast<int>(scaled);
}

}  // namespace kestro::frontend
