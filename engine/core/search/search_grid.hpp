#pragma once
// A fine grid over the data for the nearest-neighbour search: cells that hold
// a few data each, visited in rings outward from a prediction point, so a
// search costs about as much as the neighbours it keeps, whatever the radius.
// It holds copies of the coordinates in its own order and, for each datum,
// its position in the cell index's order and its row there.
#include <cstdint>
#include <span>
#include <vector>

namespace kestro::engine {

struct CellIndex;

struct SearchGrid {
    std::int32_t NX = 0, NY = 0;      // 0 before a build
    float xLow = 0, yLow = 0;
    float DX = 1, DY = 1;             // cell sides
    // Cell (ix, iy) holds entries start[ix * NY + iy] up to the next cell's start.
    std::vector<std::int32_t> start;
    std::vector<float> x, y;          // coordinates, in grid order
    std::vector<std::int32_t> point;  // position in the data arrays
    std::vector<std::int16_t> row;    // row of the cell index the datum lies in
    // Coordinate limits of the data in grid strips 0..s (largest x) and
    // s..NX-1 (smallest x), and likewise in grid rows; -inf and +inf where none.
    std::vector<float> xMaxUpTo, xMinFrom, yMaxUpTo, yMinFrom;

    std::int32_t cellStart(std::int32_t ix, std::int32_t iy) const {
        return start[static_cast<std::size_t>(ix) * static_cast<std::size_t>(NY) +
                     static_cast<std::size_t>(iy)];
    }
    std::int32_t cellEnd(std::int32_t ix, std::int32_t iy) const {
        return start[static_cast<std::size_t>(ix) * static_cast<std::size_t>(NY) +
                     static_cast<std::size_t>(iy) + 1];
    }
    std::int32_t columnOf(float value) const;
    std::int32_t rowOf(float value) const;
};

// Lays the grid over the data of `index` (X and Y in the index's order): about
// kSearchGridOccupancy data per cell over the data rectangle.
void buildSearchGrid(std::span<const float> X, std::span<const float> Y, const CellIndex& index,
                     SearchGrid& grid);

// Data per cell the grid aims at: few enough that the ring of cells around the
// MAXPTS-th neighbour adds little, enough that empty cells cost little.
inline constexpr std::int32_t kSearchGridOccupancy = 4;

}  // namespace kestro::engine
