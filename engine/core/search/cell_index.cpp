/*
 * Sorts the data in place into cells, strip by strip in x and row by row in y within a strip, and
 * records where each cell starts. buildCellIndex assigns cells through cellOf, swaps matching
 * points forward with gatherKey, then hands the reordered coordinates to buildSearchGrid. Point
 * numbers are positions in this new order, so those taken before a rebuild may name other data.
 */
#include "engine/core/search/cell_index.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace kestro::engine {
namespace {

struct Columns {
    std::span<float> X, Y, Z;
    std::span<double> X64, Y64;  // empty, or as long as the others
    void swap(std::size_t first, std::size_t second) const {
        std::swap(X[first], X[second]);
        std::swap(Y[first], Y[second]);
        std::swap(Z[first], Z[second]);
        if (!X64.empty()) {
            std::swap(X64[first], X64[second]);
            std::swap(Y64[first], Y64[second]);
        }
    }
};

// Moves the points of [begin, end) whose key equals `key` to the front of the
// range, in the order they are met; returns one past the last moved point.
std::size_t gatherKey(const Columns& data, std::vector<std::int32_t>& keys, std::size_t begin,
                      std::size_t end, std::int32_t key) {
    // Everything in [begin, next) has the key. Keys are swapped along with the data so that each
    // still describes its own point; the points left behind may change order.
    std::size_t next = begin;
    for (std::size_t j = begin; j < end; ++j) {
        if (keys[j] != key) continue;
        data.swap(j, next);
        std::swap(keys[j], keys[next]);
        ++next;
    }
    return next;
}

}  // namespace

std::int32_t truncateWithin(float value, std::int32_t low, std::int32_t high) {
    const auto lowValue = static_cast<float>(low);
    const auto highValue = static_cast<float>(high);
    // A negated comparison, so that not-a-number, for which >= is false, returns low before the
    // conversion.
    if (!(value >= lowValue)) return low;
    if (value >= highValue) return high;
    return std::clamp(static_cast<std::int32_t>(value), low, high);
}

float cellSize(float low, float high, std::int32_t cells) {
    const float size = (high - low) / static_cast<float>(cells);
    return size >= kSmallestCellSize ? size : kSmallestCellSize;  // not-a-number too
}

std::int32_t cellOf(float value, float low, float size, std::int32_t cells) {
    // With low 0, size 2.5 and 4 cells, 7.4 gives 2.96 and so cell 2, while 10 gives 4 and is
    // limited to cell 3.
    return truncateWithin((value - low) / size, 0, cells - 1);
}

void buildCellIndex(std::span<float> X, std::span<float> Y, std::span<float> Z,
                    const CellBounds& bounds, std::int32_t NCX, std::int32_t NCY,
                    CellIndex& index, std::span<double> X64, std::span<double> Y64) {
    std::size_t n = std::min({X.size(), Y.size(), Z.size()});
    n = std::min<std::size_t>(n, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    const bool full = X64.size() >= n && Y64.size() >= n;
    const Columns data{X.first(n), Y.first(n), Z.first(n), full ? X64.first(n) : std::span<double>(),
                       full ? Y64.first(n) : std::span<double>()};

    index.bounds = bounds;
    index.NCX = std::clamp(NCX, 1, kMaxCellIndexSide);
    index.NCY = std::clamp(NCY, 1, kMaxCellIndexSide);
    index.DX = cellSize(bounds.xLow, bounds.xHigh, index.NCX);
    index.DY = cellSize(bounds.yLow, bounds.yHigh, index.NCY);
    // The loops below do not write the last entry, so the n filled in here stays as the end of the
    // last cell.
    index.INDEX.assign(static_cast<std::size_t>(index.NCX) * static_cast<std::size_t>(index.NCY) + 1,
                       static_cast<std::int32_t>(n));
    ++index.generation;

    // A datum's strip and row follow from its own coordinate alone, so each
    // falls in exactly one cell even where rounding puts it past the last edge.
    std::vector<std::int32_t> keys(n);
    for (std::size_t j = 0; j < n; ++j) keys[j] = cellOf(X[j], bounds.xLow, index.DX, index.NCX);

    std::size_t stripStart = 0;
    for (std::int32_t ix = 0; ix < index.NCX; ++ix) {
        const std::size_t stripEnd = gatherKey(data, keys, stripStart, n, ix);
        // Later strips gather only from stripEnd on, so this strip's keys are free to be reused
        // for rows.
        for (std::size_t j = stripStart; j < stripEnd; ++j)
            keys[j] = cellOf(Y[j], bounds.yLow, index.DY, index.NCY);
        std::size_t rowStart = stripStart;
        for (std::int32_t iy = 0; iy < index.NCY; ++iy) {
            // Stored before gathering, so an empty cell gets the same start as the next one and
            // has length zero.
            index.INDEX[static_cast<std::size_t>(ix) * static_cast<std::size_t>(index.NCY) +
                        static_cast<std::size_t>(iy)] = static_cast<std::int32_t>(rowStart);
            rowStart = gatherKey(data, keys, rowStart, stripEnd, iy);
        }
        stripStart = stripEnd;
    }
    buildSearchGrid(data.X, data.Y, index, index.grid);
}

}  // namespace kestro::engine
