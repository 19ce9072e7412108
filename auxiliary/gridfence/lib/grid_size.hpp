#pragma once
// How large the grid file will be, known before a node is tested: the nodes
// the walk over the lattice can write, counted from where the boundary lies
// on the lattice's rows, so that a boundary that crosses itself (whose loops
// cancel in a signed area) is counted by what it encloses.
#include <cstdint>

#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/polygon.hpp"

namespace kestro::gridfence {

// Never fewer than the nodes visitInsideNodes writes, and never more than the
// lattice's nodes. Each band of rows counts, in each of its rows, the columns
// inside the boundary on its top row (by the walk's own crossing rule) or
// under an edge that passes through the band; with one row a band, that is
// the nodes inside plus those within a rounding error of an edge. Bands hold
// one row until the boundary's edges times the rows pass a work limit, so
// the count takes a second at most for any lattice (the walk itself tests
// every node against every edge).
double estimatedInsideNodes(const Boundary& boundary, const Lattice& lattice);

// Bytes of one grid-file record (line end included): each holds two numbers
// in fixed-width fields, so the first node's record stands for every one.
std::uintmax_t gridRecordLength(const Lattice& lattice);

}  // namespace kestro::gridfence
