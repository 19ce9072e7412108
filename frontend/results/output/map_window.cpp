#include "frontend/results/output/map_window.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace kestro::frontend {

namespace {

// A twelfth of the widened side on each side; a unit is a tenth of it.
constexpr double kMarginShare = 12;
constexpr double kUnitsPerMargin = 10;
// The side of the square around a data area without extent, in data units.
constexpr double kSideOfASpot = 1;

bool allFinite(std::initializer_list<double> values) {
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

}  // namespace

std::optional<MapWindow> mapWindow(double xmin, double xmax, double ymin, double ymax) {
    if (!allFinite({xmin, xmax, ymin, ymax})) return std::nullopt;
    const double xe = xmax - xmin;
    const double ye = ymax - ymin;
    if (!(xe >= 0) || !(ye >= 0)) return std::nullopt;
    if (xe == 0 && ye == 0) {
        xmin -= kSideOfASpot / 2;
        xmax += kSideOfASpot / 2;
        ymin -= kSideOfASpot / 2;
        ymax += kSideOfASpot / 2;
    }
    const double xc = (xmax + xmin) / 2;
    const double yc = (ymax + ymin) / 2;
    double x0 = xmin, x1 = xmax, y0 = ymin, y1 = ymax;
    if (xmax - xmin <= ymax - ymin) {
        const double d = (ymax - yc) - (xmax - xc);
        x0 = xmin - d;
        x1 = xmax + d;
    } else {
        const double d = (xmax - xc) - (ymax - yc);
        y0 = ymin - d;
        y1 = ymax + d;
    }
    const double mx = (x1 - x0) / kMarginShare;
    const double my = (y1 - y0) / kMarginShare;
    const MapWindow window{x0 - mx, x1 + mx, y0 - my, y1 + my, mx};
    if (!allFinite({window.left, window.right, window.bottom, window.top}) || !(window.width() > 0) ||
        !(window.top > window.bottom))
        return std::nullopt;
    return window;
}

double cellUnits(std::int64_t pointCount) {
    // Upper bounds of the point counts (exclusive) and their sides.
    constexpr std::array<std::pair<std::int64_t, double>, 6> kSides = {{
        {200, 9}, {600, 5}, {1000, 4}, {2000, 3}, {6000, 2}, {20000, 1},
    }};
    for (const auto& [below, units] : kSides)
        if (pointCount < below) return units;
    return 0.5;
}

double cellSide(const MapWindow& window, std::int64_t pointCount) {
    return cellUnits(pointCount) * window.margin / kUnitsPerMargin;
}

}  // namespace kestro::frontend
