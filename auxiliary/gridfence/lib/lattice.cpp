#include "auxiliary/gridfence/lib/lattice.hpp"

#include <cmath>

namespace kestro::gridfence {

namespace {

// Largest node count per direction and in all: 2^62, so the count, the
// product and the loops' +1 all stay inside a signed 64-bit integer.
constexpr double kMaximumNodeCount = 4611686018427387904.0;

// trunc(extent / spacing) + 1, or -1 when it cannot be counted; NaN (from an
// infinite extent) cannot be counted either.
std::int64_t nodeCount(double extent, double spacing) {
    const double steps = std::trunc(extent / spacing);
    if (steps < 0.0) return 0;
    if (!(steps < kMaximumNodeCount)) return -1;
    return static_cast<std::int64_t>(steps) + 1;
}

}  // namespace

Lattice layLattice(const BoundingBox& box, double spacing) {
    Lattice lattice;
    lattice.spacing = spacing;
    lattice.left = box.xmin;
    lattice.top = box.ymax;
    if (!(std::isfinite(spacing) && spacing > 0.0)) {
        lattice.status = LatticeStatus::SpacingInvalid;
        return lattice;
    }
    const std::int64_t columns = nodeCount(box.xmax - box.xmin, spacing);
    const std::int64_t rows = nodeCount(box.ymax - box.ymin, spacing);
    if (columns < 0 || rows < 0 ||
        !(static_cast<double>(columns) * static_cast<double>(rows) <= kMaximumNodeCount)) {
        lattice.status = LatticeStatus::TooLarge;
        return lattice;
    }
    lattice.columns = columns;
    lattice.rows = rows;
    return lattice;
}

void visitInsideNodes(const Boundary& boundary, const Lattice& lattice,
                      const std::function<void(std::int64_t row)>& beforeRow,
                      const std::function<void(double x, double y)>& onNode) {
    if (lattice.status != LatticeStatus::Ok || lattice.columns == 0) return;
    const double tolerance = crossingTolerance(boundingBox(boundary));
    // Offsets count up in 64-bit reals, so every node lies an exact multiple
    // of the spacing from the anchor before the product is rounded.
    double rowOffset = 0.0;
    for (std::int64_t row = 1; row <= lattice.rows; ++row, rowOffset += 1.0) {
        beforeRow(row);
        const double y = lattice.top - lattice.spacing * rowOffset;
        double columnOffset = 0.0;
        for (std::int64_t column = 1; column <= lattice.columns; ++column, columnOffset += 1.0) {
            const double x = lattice.left + lattice.spacing * columnOffset;
            if (insidePolygon(boundary.x, boundary.y, x, y, tolerance)) onNode(x, y);
        }
    }
}

}  // namespace kestro::gridfence
