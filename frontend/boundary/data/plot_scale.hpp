#pragma once
// The digitiser's data plot scale: the points' box squared about its centre,
// a margin of a twelfth of its side all round, y growing upward.
#include "frontend/boundary/data/data_points.hpp"

namespace kestro::frontend {

struct PlotScale {
    double left = 0;
    double right = 1;
    double top = 1;
    double bottom = 0;
    // Radius of the point and vertex markers: a tenth of the margin.
    float markerRadius = 0;
};

// A box of no extent (one point, or no point) gets a side of one data unit
// so that the scale can still be drawn and clicked.
PlotScale plotScale(const Extents& extents);

}  // namespace kestro::frontend
