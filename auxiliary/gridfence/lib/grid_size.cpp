#include "auxiliary/gridfence/lib/grid_size.hpp"

#include <algorithm>

#include "platform/numeric/free_format_writer.hpp"

namespace kestro::gridfence {

double estimatedInsideNodes(const Boundary& boundary, const Lattice& lattice) {
    if (lattice.status != LatticeStatus::Ok) return 0.0;
    const double spacing = lattice.spacing;
    const double estimate =
        polygonArea(boundary) / (spacing * spacing) + polygonPerimeter(boundary) / spacing + 1.0;
    return std::min(estimate, static_cast<double>(lattice.columns) * static_cast<double>(lattice.rows));
}

std::uintmax_t gridRecordLength(const Lattice& lattice) {
    return numeric::FreeFormatLine().real64(lattice.left).real64(lattice.top).str().size() + 1;
}

}  // namespace kestro::gridfence
