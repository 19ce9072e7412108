#pragma once
// The neighbourhood plot: the frame of the prediction area, the current
// neighbours as small ellipses and the prediction point as a filled square,
// redrawn whenever the kriging neighbourhood changes.
#include <span>

#include "platform/ui/ui.hpp"

namespace kestro::engine {

// The marker half-sizes of the last call, which decide this call's.
struct NeighbourhoodPlotState {
    float rx = 0, ry = 0;
};

// X1..X2 x Y1..Y2 the interpolation rectangle, (PX, PY) the prediction point
// and XN, YN the neighbours, all in reduced coordinates.
void drawNeighbourhood(ui::GraphicsWindow& window, NeighbourhoodPlotState& state, float X1,
                       float X2, float Y1, float Y2, float PX, float PY, std::span<const float> XN,
                       std::span<const float> YN);

}  // namespace kestro::engine
