#pragma once
// Where the maps' data coordinates lie in their square pictures: the data
// area widened to a square around its centre, with a margin of a twelfth of
// the side all round; and the side of the square painted for each point.
#include <cstdint>
#include <optional>

namespace kestro::frontend {

// The user coordinates of a picture's edges, y growing upwards.
struct MapWindow {
    double left = 0;
    double right = 1;
    double bottom = 0;
    double top = 1;
    // A twelfth of the widened data area's side.
    double margin = 1.0 / 14;

    double width() const { return right - left; }
};

// Nothing when an extent is negative or a value is not finite. A data area
// without extent (every point on one spot) is taken as a square of one data
// unit around that spot.
std::optional<MapWindow> mapWindow(double xmin, double xmax, double ymin, double ymax);

// The side of a point's square in units of a 120th of the window's side,
// smaller the more points there are; points of a regular lattice get their
// cells instead (LatticeFinder).
double cellUnits(std::int64_t pointCount);
double cellSide(const MapWindow& window, std::int64_t pointCount);

}  // namespace kestro::frontend
