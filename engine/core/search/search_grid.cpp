/*
 * Sorts copies of the coordinates into a grid of nearly square cells by counting, and works out
 * how far the data in its strips and rows really reach. buildSearchGrid sizes the grid, counts the
 * data per cell, turns counts into starts, places each datum, then builds the running limits with
 * which the radius search rules out cells. It reads the cell index, so INDEX and the reordered X
 * and Y must be ready first.
 */
#include "engine/core/search/search_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/search/cell_index.hpp"

namespace kestro::engine {
namespace {

// Cells per direction at most: enough for millions of data.
constexpr std::int32_t kMaxGridSide = 4096;

// Cells along x and y for `count` data over a w x h rectangle, near square cells.
void chooseCounts(std::size_t count, float w, float h, std::int32_t& nx, std::int32_t& ny) {
    const double cells = std::max(1.0, static_cast<double>(count) / kSearchGridOccupancy);
    // A zero, infinite or not-a-number extent counts as none; the cells then go along the other
    // axis, or along y if neither has an extent.
    const double width = std::isfinite(w) && w > 0.0f ? w : 0.0;
    const double height = std::isfinite(h) && h > 0.0f ? h : 0.0;
    double across = 1.0;
    // 1000 data aim at 250 cells; over 10 x 2.5 that gives sqrt(250 * 10 / 2.5) = 31.6, so 32
    // columns, and 250 / 32 = 7.8, so 8 rows.
    if (width > 0.0 && height > 0.0) across = std::sqrt(cells * width / height);
    else if (width > 0.0) across = cells;
    across = std::clamp(std::round(across), 1.0, static_cast<double>(kMaxGridSide));
    nx = static_cast<std::int32_t>(across);
    ny = static_cast<std::int32_t>(std::clamp(std::round(cells / across), 1.0, static_cast<double>(kMaxGridSide)));
}

}  // namespace

std::int32_t SearchGrid::columnOf(float value) const { return cellOf(value, xLow, DX, NX); }
std::int32_t SearchGrid::rowOf(float value) const { return cellOf(value, yLow, DY, NY); }

void buildSearchGrid(std::span<const float> X, std::span<const float> Y, const CellIndex& index,
                     SearchGrid& grid) {
    const std::size_t n = std::min({X.size(), Y.size(), static_cast<std::size_t>(index.INDEX.back())});
    const CellBounds& b = index.bounds;
    chooseCounts(n, b.xHigh - b.xLow, b.yHigh - b.yLow, grid.NX, grid.NY);
    grid.xLow = b.xLow;
    grid.yLow = b.yLow;
    grid.DX = cellSize(b.xLow, b.xHigh, grid.NX);
    grid.DY = cellSize(b.yLow, b.yHigh, grid.NY);

    const std::size_t cells = static_cast<std::size_t>(grid.NX) * static_cast<std::size_t>(grid.NY);
    grid.start.assign(cells + 1, 0);
    std::vector<std::int32_t> cellOfDatum(n);
    for (std::size_t j = 0; j < n; ++j) {
        const auto cell = static_cast<std::size_t>(grid.columnOf(X[j])) * static_cast<std::size_t>(grid.NY) +
                          static_cast<std::size_t>(grid.rowOf(Y[j]));
        cellOfDatum[j] = static_cast<std::int32_t>(cell);
        // Counted one entry late, so the running sum below leaves each cell's start in its own
        // entry: counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
        ++grid.start[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) grid.start[c + 1] += grid.start[c];

    // The cell index's row of every datum, from the starts of its cells.
    std::vector<std::int16_t> indexRow(n, 0);
    // Rows fit 16 bits because buildCellIndex limits them to kMaxCellIndexSide.
    for (std::int32_t ix = 0; ix < index.NCX; ++ix)
        for (std::int32_t iy = 0; iy < index.NCY; ++iy)
            for (std::int32_t j = index.cellStart(ix, iy); j < index.cellEnd(ix, iy) && j < static_cast<std::int32_t>(n); ++j)
                indexRow[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(iy);

    grid.x.resize(n);
    grid.y.resize(n);
    grid.point.resize(n);
    grid.row.resize(n);
    std::vector<std::int32_t> next(grid.start.begin(), grid.start.end() - 1);
    // Each entry of next is its cell's first free place. Taking the data in position order keeps
    // positions ascending within a cell.
    for (std::size_t j = 0; j < n; ++j) {
        const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(cellOfDatum[j])]++);
        grid.x[at] = X[j];
        grid.y[at] = Y[j];
        grid.point[at] = static_cast<std::int32_t>(j);
        grid.row[at] = indexRow[j];
    }

    // Limits of the strips and rows, then running over them from each end.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const auto side = [](std::int32_t count) { return static_cast<std::size_t>(count); };
    std::vector<float> stripMax(side(grid.NX), -kInfinity), stripMin(side(grid.NX), kInfinity);
    std::vector<float> rowMax(side(grid.NY), -kInfinity), rowMin(side(grid.NY), kInfinity);
    // Limits come from the coordinates, not the cell edges, because data beyond the rectangle are
    // put in the edge cells and would lie outside those edges.
    for (std::int32_t ix = 0; ix < grid.NX; ++ix) {
        for (std::int32_t iy = 0; iy < grid.NY; ++iy) {
            for (std::int32_t p = grid.cellStart(ix, iy); p < grid.cellEnd(ix, iy); ++p) {
                const float px = grid.x[static_cast<std::size_t>(p)];
                const float py = grid.y[static_cast<std::size_t>(p)];
                // The limit so far stands first, so a not-a-number coordinate, whose comparison is
                // false, leaves it unchanged.
                stripMax[side(ix)] = std::max(stripMax[side(ix)], px);
                stripMin[side(ix)] = std::min(stripMin[side(ix)], px);
                rowMax[side(iy)] = std::max(rowMax[side(iy)], py);
                rowMin[side(iy)] = std::min(rowMin[side(iy)], py);
            }
        }
    }
    // Strip maxima 3, -inf, 7 become 3, 3, 7: entry s bounds the data of strips 0..s, and an empty
    // strip adds nothing.
    const auto upTo = [](const std::vector<float>& limits, std::vector<float>& out) {
        out.resize(limits.size());
        float running = -kInfinity;
        for (std::size_t s = 0; s < limits.size(); ++s) out[s] = running = std::max(running, limits[s]);
    };
    // The same from the last strip down: minima 1, +inf, 5 become 1, 5, 5.
    const auto from = [](const std::vector<float>& limits, std::vector<float>& out) {
        out.resize(limits.size());
        float running = kInfinity;
        for (std::size_t s = limits.size(); s-- > 0;) out[s] = running = std::min(running, limits[s]);
    };
    upTo(stripMax, grid.xMaxUpTo);
    from(stripMin, grid.xMinFrom);
    upTo(rowMax, grid.yMaxUpTo);
    from(rowMin, grid.yMinFrom);
}

}  // namespace kestro::engine
