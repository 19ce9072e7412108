#pragma once
// The plot's 255 colours for the number of pairs of a lag class: red for the
// fewest (index 1), through yellow, green and cyan, to blue for the most
// (index 255).
namespace kestro::workbench {

inline constexpr int kPairColourCount = 255;

struct RgbColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const RgbColour&) const = default;
};

// Colour `index` (1..255): with t = index / 255 the shares 4 (t - 0.25),
// 4 |t - 0.5| - 1 and 4 (0.75 - t), each limited to 0..1, are taken off 255
// for red, green and blue.
RgbColour pair_colour(int index);

// The colour index of a class with `pairs` pairs when the table's classes hold
// from `fewest` to `most`: 255 (pairs - fewest) / (most - fewest), limited to
// 1..255 and rounded to the nearest whole number (halves to even). Without a
// spread of pair counts (one count for all, or no table) every class is 1.
int pair_colour_index(double pairs, double fewest, double most);

}  // namespace kestro::workbench
