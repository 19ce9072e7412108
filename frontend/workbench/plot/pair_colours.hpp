#pragma once
// The plot's 255 colours for the number of pairs of a lag class: red for the
// fewest (index 1), through yellow, green and cyan, to blue for the most
// (index 255), as on the result maps.
#include "frontend/common/drawing/colour_table.hpp"

namespace kestro::workbench {

inline constexpr int kPairColourCount = frontend::kColourCount;

struct RgbColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const RgbColour&) const = default;
};

// Colour `index` (1..255) of the maps' computed colour table.
RgbColour pairColour(int index);

// The colour index of a class with `pairs` pairs when the table's classes hold
// from `fewest` to `most`: 255 (pairs - fewest) / (most - fewest), limited to
// 1..255 and rounded to the nearest whole number (halves to even). Without a
// spread of pair counts (one count for all, or no table) every class is 1.
int pairColourIndex(double pairs, double fewest, double most);

}  // namespace kestro::workbench
