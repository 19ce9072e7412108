/*
 * Turns a rectangle into a plot frame of steady shape and sets up the window to draw in it.
 * adjustedFrame is plain arithmetic, while the other functions act on the window. setArea picks
 * the pixels and setFrameWorld the coordinates laid over them, so both come before drawFrame,
 * which draws in those coordinates.
 */
#include "engine/core/plots/plot_areas.hpp"

namespace kestro::engine {

namespace {
// The frame's width to height.
constexpr float kFrameAspect = 1.1f;
// The world window's margin, as a fraction of the frame's size.
constexpr double kMarginFraction = 1.0 / 20.0;
}  // namespace

PlotFrame adjustedFrame(float X1, float X2, float Y1, float Y2) {
    const float width = X2 - X1;
    const float height = Y2 - Y1;
    const float centreX = (X1 + X2) / 2.0f;
    const float centreY = (Y1 + Y2) / 2.0f;
    PlotFrame frame{X1, X2, Y1, Y2};
    // Only one direction is widened: 0..10 by 0..10 has width 10, below 11, so x becomes
    // -0.5..10.5, while 22 by 10 keeps its x and gets a half-height of 10.
    if (width <= kFrameAspect * height) {
        const float halfWidth = kFrameAspect * height / 2.0f;
        frame.xLow = centreX - halfWidth;
        frame.xHigh = centreX + halfWidth;
    } else {
        const float halfHeight = width / 2.0f / kFrameAspect;
        frame.yLow = centreY - halfHeight;
        frame.yHigh = centreY + halfHeight;
    }
    return frame;
}

void setArea(ui::GraphicsWindow& window, const PixelArea& area) {
    window.setViewport(area.left, area.top, area.right, area.bottom);
}

void setFrameWorld(ui::GraphicsWindow& window, const PlotFrame& frame) {
    const double marginX = kMarginFraction * static_cast<double>(frame.width());
    const double marginY = kMarginFraction * static_cast<double>(frame.height());
    window.setWindow(static_cast<double>(frame.xLow) - marginX, static_cast<double>(frame.yLow) - marginY,
                     static_cast<double>(frame.xHigh) + marginX, static_cast<double>(frame.yHigh) + marginY);
}

void drawFrame(ui::GraphicsWindow& window, const PlotFrame& frame) {
    window.rectangle(frame.xLow, frame.yLow, frame.xHigh, frame.yHigh, false);
}

}  // namespace kestro::engine
