#pragma once
// The map: one coloured disc per predicted point, built up as the passes go,
// inside the prediction area's frame, with a colour legend fixed at the first
// point.
#include <cstdint>

#include "engine/core/plots/plot_areas.hpp"
#include "engine/core/plots/plot_colours.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::engine {

// Set at the first point of the run and kept.
struct MapPlotState {
    bool first = true;
    PlotFrame frame;
    float rx = 0, ry = 0;  // disc half-sizes
    ColourRamp ramp{};
};

// The ramp colour 1..255 of V in the colour range ZLO..ZHI (values outside
// the range take the end colours).
int mapColourIndex(float V, float ZLO, float ZHI);

// Draws the point (PX, PY) (reduced coordinates) with prediction V. The
// interpolation rectangle X1..X2 x Y1..Y2 and the map's column count NCOL set
// the frame and the disc size at the first call, which also rounds the colour
// range ZLO..ZHI to nice limits (kept by the caller for the later calls) and
// draws the legend.
void drawMapPoint(ui::GraphicsWindow& window, MapPlotState& state, float X1, float X2, float Y1,
                  float Y2, float PX, float PY, float V, float& ZLO, float& ZHI,
                  std::int32_t NCOL);

}  // namespace kestro::engine
