#pragma once
// Where the engine's plots sit in the graphics window, and the frame that the
// neighbourhood and map plots share: the interpolation rectangle widened to a
// width of about 1.1 times its height, so the two plots keep one shape.
#include "platform/ui/ui.hpp"

namespace kestro::engine {

// Pixel corners, left-top to right-bottom.
struct PixelArea {
    int left, top, right, bottom;
};

inline constexpr PixelArea kVariogramArea{65, 15, 460, 475};
inline constexpr PixelArea kNeighbourhoodArea{480, 2, 766, 262};
inline constexpr PixelArea kMapArea{480, 263, 766, 523};
inline constexpr PixelArea kLegendArea{480, 532, 760, 556};

// A rectangle in reduced coordinates (32-bit reals, as the run keeps them).
struct PlotFrame {
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    float width() const { return xHigh - xLow; }
    float height() const { return yHigh - yLow; }
};

// The rectangle X1..X2 x Y1..Y2 widened about its centre: x when its width is
// at most 1.1 times its height (to a half-width of 1.1 x the half-height),
// else y (to a half-height of the half-width / 1.1).
PlotFrame adjustedFrame(float X1, float X2, float Y1, float Y2);

void setArea(ui::GraphicsWindow& window, const PixelArea& area);
// The area's world window: the frame with a margin of 1/20 of its width and
// height on each side.
void setFrameWorld(ui::GraphicsWindow& window, const PlotFrame& frame);
// The frame's outline in the current colour.
void drawFrame(ui::GraphicsWindow& window, const PlotFrame& frame);

}  // namespace kestro::engine
