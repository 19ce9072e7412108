/*
 * Turns the box around a set of points into the square scale they are drawn on, as one pure
 * calculation whose order matters: the shorter side is stretched first, a box without extent is
 * opened up next, and the margin is taken last, from the final side.
 */
#include "frontend/boundary/data/plot_scale.hpp"

namespace kestro::frontend {

namespace {

constexpr double kMarginsPerSide = 12;
constexpr double kMarkerPerMargin = 10;
// The side given to a box of no extent, in data units.
constexpr double kSideOfAPoint = 1;

}  // namespace

PlotScale plotScale(const Extents& given) {
    Extents box = given;
    if (box.empty()) box = Extents{0, 0, 0, 0};
    double x0 = box.xmin, x1 = box.xmax, y0 = box.ymin, y1 = box.ymax;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    if (dx > dy) {
        const double d = (dx - dy) / 2;
        y0 -= d;
        y1 += d;
    } else {
        const double d = (dy - dx) / 2;
        x0 -= d;
        x1 += d;
    }
    // Both sides are equal by now, so testing x also covers y.
    if (!(x1 - x0 > 0)) {
        x0 -= kSideOfAPoint / 2;
        x1 += kSideOfAPoint / 2;
        y0 -= kSideOfAPoint / 2;
        y1 += kSideOfAPoint / 2;
    }
    const double margin = (x1 - x0) / kMarginsPerSide;
    PlotScale scale;
    scale.left = x0 - margin;
    scale.right = x1 + margin;
    scale.top = y1 + margin;
    scale.bottom = y0 - margin;
    scale.markerRadius = static_cast<float>(margin / kMarkerPerMargin);
    return scale;
}

}  // namespace kestro::frontend
