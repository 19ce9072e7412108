#pragma once
// The maps' colour table: 255 entries running red, yellow, green, cyan,
// blue, and the index a value takes on a scale.
#include <array>
#include <cstdint>

namespace kestro::frontend {

inline constexpr int kColourCount = 255;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

class ColourTable {
public:
    // The computed table: entry 1 red through entry 255 blue.
    static ColourTable computed();
    // The table the maps and legends paint with: the computed one, or with
    // the blue-red switch on, reversed (entry 1 blue, entry 255 red).
    static ColourTable painting(bool blueRed);

    // Entries 1 to 255.
    const Rgb& operator[](int index) const { return m_entries[static_cast<std::size_t>(index - 1)]; }

private:
    std::array<Rgb, kColourCount> m_entries{};
};

// The entry of `value` on the scale from `low` to `high`: 1 at or below the
// low end, 255 at the high end and beyond. A scale without extent or a value
// that is not a number gives 1.
int colourIndex(double value, double low, double high);

}  // namespace kestro::frontend
