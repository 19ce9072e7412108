#pragma once
// The square lattice laid over the boundary's bounding box, anchored at its
// top-left corner, and the walk over it that keeps the nodes inside.
#include <cstdint>
#include <functional>

#include "auxiliary/gridfence/lib/polygon.hpp"

namespace kestro::gridfence {

enum class LatticeStatus {
    Ok,
    SpacingInvalid,  // not a positive finite number
    TooLarge,        // more nodes than a 64-bit count holds
};

struct Lattice {
    LatticeStatus status = LatticeStatus::Ok;
    double left = 0.0;      // x of the first column
    double top = 0.0;       // y of the first row
    double spacing = 0.0;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// columns = trunc((xmax - xmin) / spacing) + 1, rows likewise from y; an empty
// box gives no rows and no columns.
Lattice layLattice(const BoundingBox& box, double spacing);

// Walks the rows from the top and each row from the left. `beforeRow` gets
// the 1-based row number before the row is tested, `onNode` every node that
// lies inside the boundary or on it.
void visitInsideNodes(const Boundary& boundary, const Lattice& lattice,
                      const std::function<void(std::int64_t row)>& beforeRow,
                      const std::function<void(double x, double y)>& onNode);

}  // namespace kestro::gridfence
