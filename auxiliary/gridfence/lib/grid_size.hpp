#pragma once
// How large the grid file will be, known before a node is tested: the nodes
// inside a boundary are about its area over the spacing squared, and those
// on or near its edges about its perimeter over the spacing.
#include <cstdint>

#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/polygon.hpp"

namespace kestro::gridfence {

// area / spacing^2 + perimeter / spacing + 1, never more than the lattice's nodes.
double estimatedInsideNodes(const Boundary& boundary, const Lattice& lattice);

// Bytes of one grid-file record (line end included): each holds two numbers
// in fixed-width fields, so the first node's record stands for every one.
std::uintmax_t gridRecordLength(const Lattice& lattice);

}  // namespace kestro::gridfence
