#pragma once
// The neighbourhood searches: the nearest MAXPTS data within a radius through
// the cell index, and the adaptive search that grows or shrinks a radius until
// between MINPTS and MAXPTS data fall inside. Whether a neighbourhood differs
// from the one before is settled by the kriging passes, in point order.
#include <cstdint>
#include <span>

#include "engine/core/search/cell_index.hpp"
#include "engine/core/search/search_shape.hpp"

namespace kestro::engine {

// What a radius search found, before any comparison with an earlier list.
struct NearestFound {
    // Data inserted into the list; the neighbourhood is min(NUM, capacity) data (0 on an exact hit).
    std::int32_t NUM = 0;
    std::int32_t count = 0;  // entries written: min(NUM, capacity)
    // Punctual search only: the point lies on the datum `exactPoint`.
    bool EXACT = false;
    std::int32_t exactPoint = -1;
};

// The nearest data to (XP, YP) within RADIUS, as many as `points` holds, by
// increasing (squared, 32-bit) distance, the later position first among equal
// distances, into `points` and `distances` (of equal size). The candidates
// are the data in the cell index's window around the point's square (the
// cell holding XP - RADIUS and the four after it, likewise in y); a circular
// search walks the index's fine grid in rings outward and stops once no cell
// left can hold a datum that would join, so its cost follows the neighbours
// kept, not the radius. On an exact hit (punctual only) `points` says nothing.
NearestFound findNearest(std::span<const float> X, std::span<const float> Y, float XP, float YP,
                         const CellIndex& index, float RADIUS, const SearchShape& shape,
                         bool punctual, std::span<std::int32_t> points, std::span<float> distances);

// What adaptiveNeighbours returns when no radius gave MINPTS to MAXPTS data.
inline constexpr std::int32_t kNoNeighbourhood = -1;

// The adaptive search's data for (XP, YP), in data order, into `scan` (which
// holds MAXPTS); their count, or kNoNeighbourhood. The radius starts at the
// mean distance to all data, shrinks by a quarter while more than MAXPTS fall
// inside and doubles (at most 200 times) while fewer than MINPTS do; data
// closer than 1E-4 never join.
std::int32_t adaptiveNeighbours(std::span<const float> X, std::span<const float> Y, float XP,
                                float YP, std::int32_t MINPTS, const SearchShape& shape,
                                std::span<std::int32_t> scan);

}  // namespace kestro::engine
