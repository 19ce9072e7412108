#pragma once
// Colours of the engine's plots: indices of the standard 16-colour palette,
// and the map's ramp of 255 colours from red (low) through yellow, green and
// cyan to blue (high).
#include <array>
#include <cstdint>

#include "platform/ui/ui.hpp"

namespace kestro::engine {

inline constexpr int kLightGreen = 10;    // model curve
inline constexpr int kLightCyan = 11;     // prediction point marker
inline constexpr int kLightMagenta = 13;  // neighbour markers
inline constexpr int kYellow = 14;        // frames of the neighbourhood and map plots
inline constexpr int kBrightWhite = 15;   // variogram axes, labels, data points; plot text

inline constexpr int kRampSize = 255;

struct RampColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Colour i = 1..kRampSize of the ramp (t = i/255).
RampColour rampColour(int i);

// The whole ramp; entry 0 is colour 1.
using ColourRamp = std::array<ui::Colour, kRampSize>;
ColourRamp buildColourRamp();

}  // namespace kestro::engine
