#include "engine/core/plots/plot_neighbourhood.hpp"

#include <algorithm>

#include "engine/core/plots/plot_areas.hpp"
#include "engine/core/plots/plot_colours.hpp"

namespace kestro::engine {

namespace {
// Marker half-sizes as fractions of the rectangle: its width / 80 across, and
// 1.1 x its height / 80 up, or / 65 when the last markers came out more
// than five times as long one way as the other.
constexpr float kMarkerDivisor = 80.0f;
constexpr float kElongatedMarkerDivisor = 65.0f;
constexpr float kMarkerHeightFactor = 1.1f;
constexpr float kElongated = 0.2f;
}  // namespace

void drawNeighbourhood(ui::GraphicsWindow& window, NeighbourhoodPlotState& state, float X1,
                       float X2, float Y1, float Y2, float PX, float PY, std::span<const float> XN,
                       std::span<const float> YN) {
    const PlotFrame frame = adjustedFrame(X1, X2, Y1, Y2);
    setArea(window, kNeighbourhoodArea);
    setFrameWorld(window, frame);
    window.clearViewport();
    window.setColour(ui::Colour::palette(kYellow));
    drawFrame(window, frame);

    // Compared by products, so markers of no size (the first call) are not elongated.
    const bool elongated = state.rx < kElongated * state.ry || state.ry < kElongated * state.rx;
    const float rx = (X2 - X1) / kMarkerDivisor;
    const float ry = kMarkerHeightFactor * (Y2 - Y1) /
                     (elongated ? kElongatedMarkerDivisor : kMarkerDivisor);
    state.rx = rx;
    state.ry = ry;

    window.setColour(ui::Colour::palette(kLightMagenta));
    const std::size_t count = std::min(XN.size(), YN.size());
    for (std::size_t i = 0; i < count; ++i)
        window.ellipse(XN[i] - rx, YN[i] - ry, XN[i] + rx, YN[i] + ry, false);
    window.setColour(ui::Colour::palette(kLightCyan));
    window.rectangle(PX - rx, PY - ry, PX + rx, PY + ry, true);
}

}  // namespace kestro::engine
