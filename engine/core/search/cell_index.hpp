#pragma once
// The cell index of the data: the data reordered strip by strip in x and, in
// each strip, row by row in y, with the position where every cell starts.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/search/search_grid.hpp"

namespace kestro::engine {

// Most cells per direction.
inline constexpr std::int32_t kMaxCellIndexSide = 500;
// Smallest cell side, so that data on one vertical or horizontal line still divide.
inline constexpr float kSmallestCellSize = 1E-7f;

// The data rectangle (reduced coordinates).
struct CellBounds {
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
};

struct CellIndex {
    CellBounds bounds;
    std::int32_t NCX = 1, NCY = 1;
    float DX = kSmallestCellSize, DY = kSmallestCellSize;
    // 0-based start of cell (ix, iy), ix = 0..NCX-1, iy = 0..NCY-1, at ix*NCY + iy,
    // and the point count n after the last cell.
    std::vector<std::int32_t> INDEX;
    // Counts the builds of this index: point numbers from before a rebuild name other data.
    std::uint64_t generation = 0;
    // The finer grid the radius search walks, built with the index.
    SearchGrid grid;

    std::int32_t cellStart(std::int32_t ix, std::int32_t iy) const {
        return INDEX[static_cast<std::size_t>(ix) * static_cast<std::size_t>(NCY) +
                     static_cast<std::size_t>(iy)];
    }
    // One past the last point of cell (ix, iy).
    std::int32_t cellEnd(std::int32_t ix, std::int32_t iy) const {
        return INDEX[static_cast<std::size_t>(ix) * static_cast<std::size_t>(NCY) +
                     static_cast<std::size_t>(iy) + 1];
    }
};

// Integer part (toward zero) of `value` limited to low..high, limited in
// floating point first so that no value (infinite or not a number included)
// converts out of range; not a number gives low.
std::int32_t truncateWithin(float value, std::int32_t low, std::int32_t high);

// The side of `cells` equal cells over [low, high], at least kSmallestCellSize
// (also when the range is not a number).
float cellSize(float low, float high, std::int32_t cells);

// The 0-based cell of a coordinate along one axis: trunc((v - low)/size),
// limited to 0..cells-1, so values at or beyond the rectangle's edges fall in
// the edge cells.
std::int32_t cellOf(float value, float low, float size, std::int32_t cells);

// Reorders X, Y and Z together into cell order and fills `index` and its search grid. NCX and NCY
// are limited to 1..kMaxCellIndexSide; cell sides are at least kSmallestCellSize.
// The arrays are used up to the shortest of the three. X64 and Y64, the same
// coordinates in 64 bits, move along where they are as long.
void buildCellIndex(std::span<float> X, std::span<float> Y, std::span<float> Z,
                    const CellBounds& bounds, std::int32_t NCX, std::int32_t NCY,
                    CellIndex& index, std::span<double> X64 = {}, std::span<double> Y64 = {});

}  // namespace kestro::engine
