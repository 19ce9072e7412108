#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/search/neighbour_search.hpp"

namespace kestro::engine {
namespace {

// Cells scanned after the first one in each direction: four cells span about
// the search diameter with the run's cell counts.
constexpr std::int32_t kCellSpan = 4;
// Squared distance of an empty list entry: no datum farther than 1E10 joins.
constexpr float kEmptyDistance = 1E20f;
// A point within this fraction of the data's x range (compared with the
// squared distance) lies on the datum.
constexpr float kExactHitFraction = 1E-7f;

struct CellWindow {
    std::int32_t first = 0, last = 0;  // 0-based cells
};

// The cell holding lowEdge and the kCellSpan cells after it, within 0..cells-1.
CellWindow windowOf(float lowEdge, float low, float size, std::int32_t cells) {
    // Far outside the index, the unclamped window lies wholly beyond one edge
    // either way, so a limit of one span past the edge changes nothing.
    const std::int32_t first = truncateWithin((lowEdge - low) / size, -kCellSpan - 1, cells);
    const std::int32_t last = first + kCellSpan;
    return {std::clamp(first, 0, cells - 1), std::clamp(last, 0, cells - 1)};
}

bool indexUsable(const CellIndex& index) {
    return index.NCX >= 1 && index.NCY >= 1 &&
           index.INDEX.size() ==
               static_cast<std::size_t>(index.NCX) * static_cast<std::size_t>(index.NCY) + 1;
}

// The nearest data by increasing squared distance, the later position first
// among equal distances: the order of a scan in position order that inserts
// each datum before the entries of its own distance.
class NearestList {
public:
    NearestList(std::span<std::int32_t> points, std::span<float> distances)
        : m_points(points.data()), m_distances(distances.data()),
          m_capacity(static_cast<std::int32_t>(std::min(points.size(), distances.size()))) {}

    // Squared distance a datum must not exceed to join.
    float limit() const { return m_count < m_capacity ? kEmptyDistance : m_distances[m_capacity - 1]; }
    bool full() const { return m_count == m_capacity; }

    // Adds datum j at squared distance d2 when it ranks within the list; true when it joined.
    bool offer(std::int32_t j, float d2) {
        if (!(d2 <= limit())) return false;
        if (full() && d2 == m_distances[m_capacity - 1] && j < m_points[m_capacity - 1]) return false;
        const auto before = [&](std::int32_t p) {
            return m_distances[p] < d2 || (m_distances[p] == d2 && m_points[p] > j);
        };
        std::int32_t low = 0, high = m_count;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (before(middle)) low = middle + 1;
            else high = middle;
        }
        const std::int32_t kept = std::min(m_count, m_capacity - 1);
        std::copy_backward(m_points + low, m_points + kept, m_points + kept + 1);
        std::copy_backward(m_distances + low, m_distances + kept, m_distances + kept + 1);
        m_points[low] = j;
        m_distances[low] = d2;
        m_count = std::min(m_count + 1, m_capacity);
        return true;
    }
    std::int32_t count() const { return m_count; }

private:
    std::int32_t* m_points;
    float* m_distances;
    std::int32_t m_capacity;
    std::int32_t m_count = 0;
};

// What the search may take from the cell index's window and how it measures.
struct Query {
    std::span<const float> X, Y;
    float XP = 0, YP = 0;
    float R2 = 0, TOL = 0;
    bool punctual = false;
    // Positions of the window's strips, and its rows.
    std::int32_t firstPoint = 0, endPoint = 0;
    CellWindow rows;
};

// Squared-distance floor from a point to data whose coordinate lies in
// [low, high]: in 32-bit arithmetic the computed squares cannot fall below it.
float gapSquared(float p, float low, float high) {
    if (p < low) {
        const float gap = low - p;
        return gap * gap;
    }
    if (p > high) {
        const float gap = p - high;
        return gap * gap;
    }
    return 0.0f;
}

class RingSearch {
public:
    RingSearch(const Query& query, const SearchGrid& grid, NearestList& list, NearestFound& found)
        : m_query(query), m_grid(grid), m_list(list), m_found(found) {}

    void run() {
        const std::int32_t cx = m_grid.columnOf(m_query.XP);
        const std::int32_t cy = m_grid.rowOf(m_query.YP);
        for (std::int32_t r = 0;; ++r) {
            visitRing(cx, cy, r);
            const bool coversAll = cx - r <= 0 && cx + r >= m_grid.NX - 1 && cy - r <= 0 &&
                                   cy + r >= m_grid.NY - 1;
            if (coversAll || !mayHold(outsideFloor(cx, cy, r))) return;
        }
    }

private:
    // Whether data at a squared distance of at least `floor` could still join
    // the list or be an exact hit nearer in position order.
    bool mayHold(float floor) const {
        if (!(floor < m_query.R2)) return false;
        if (m_query.punctual && floor <= m_query.TOL) return true;
        return !m_found.EXACT && floor <= m_list.limit();
    }

    // The floor for every cell outside the square of rings 0..r.
    float outsideFloor(std::int32_t cx, std::int32_t cy, std::int32_t r) const {
        float floor = kInfinity;
        const float XP = m_query.XP, YP = m_query.YP;
        if (cx - r - 1 >= 0)
            floor = std::min(floor, gapSquared(XP, -kInfinity, m_grid.xMaxUpTo[side(cx - r - 1)]));
        if (cx + r + 1 < m_grid.NX)
            floor = std::min(floor, gapSquared(XP, m_grid.xMinFrom[side(cx + r + 1)], kInfinity));
        if (cy - r - 1 >= 0)
            floor = std::min(floor, gapSquared(YP, -kInfinity, m_grid.yMaxUpTo[side(cy - r - 1)]));
        if (cy + r + 1 < m_grid.NY)
            floor = std::min(floor, gapSquared(YP, m_grid.yMinFrom[side(cy + r + 1)], kInfinity));
        return floor;
    }

    void visitRing(std::int32_t cx, std::int32_t cy, std::int32_t r) {
        const std::int32_t x0 = std::max(cx - r, 0), x1 = std::min(cx + r, m_grid.NX - 1);
        const std::int32_t y0 = std::max(cy - r, 0), y1 = std::min(cy + r, m_grid.NY - 1);
        if (r == 0) {
            visitCell(cx, cy);
            return;
        }
        for (std::int32_t ix = x0; ix <= x1; ++ix) {
            if (cy - r >= 0) visitCell(ix, cy - r);
            if (cy + r < m_grid.NY) visitCell(ix, cy + r);
        }
        for (std::int32_t iy = std::max(cy - r + 1, y0); iy <= std::min(cy + r - 1, y1); ++iy) {
            if (cx - r >= 0) visitCell(cx - r, iy);
            if (cx + r < m_grid.NX) visitCell(cx + r, iy);
        }
    }

    void visitCell(std::int32_t ix, std::int32_t iy) {
        const std::int32_t begin = m_grid.cellStart(ix, iy), end = m_grid.cellEnd(ix, iy);
        if (begin == end) return;
        const float floor =
            gapSquared(m_query.XP, m_grid.xMinFrom[side(ix)], m_grid.xMaxUpTo[side(ix)]) +
            gapSquared(m_query.YP, m_grid.yMinFrom[side(iy)], m_grid.yMaxUpTo[side(iy)]);
        if (!mayHold(floor)) return;
        const std::size_t dataCount = std::min(m_query.X.size(), m_query.Y.size());
        for (std::int32_t p = begin; p < end; ++p) {
            const auto at = static_cast<std::size_t>(p);
            const std::int32_t j = m_grid.point[at];
            if (j < m_query.firstPoint || j >= m_query.endPoint ||
                static_cast<std::size_t>(j) >= dataCount)
                continue;
            const std::int32_t row = m_grid.row[at];
            if (row < m_query.rows.first || row > m_query.rows.last) continue;
            const float dx = m_grid.x[at] - m_query.XP;
            const float dy = m_grid.y[at] - m_query.YP;
            const float d2 = dx * dx + dy * dy;
            if (!(d2 < m_query.R2)) continue;
            if (m_query.punctual && d2 <= m_query.TOL) {
                // The hit met first in position order is the one the run takes.
                if (!m_found.EXACT || j < m_found.exactPoint) {
                    m_found.EXACT = true;
                    m_found.exactPoint = j;
                }
                continue;
            }
            if (!m_found.EXACT && m_list.offer(j, d2)) ++m_found.NUM;
        }
    }

    static std::size_t side(std::int32_t cell) { return static_cast<std::size_t>(cell); }
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    const Query& m_query;
    const SearchGrid& m_grid;
    NearestList& m_list;
    NearestFound& m_found;
};

// The window's data in position order, with directional distances.
void scanWindow(const Query& query, const CellIndex& index, const CellWindow& columns,
                const SearchShape& shape, NearestList& list, NearestFound& found) {
    const std::size_t dataCount = std::min(query.X.size(), query.Y.size());
    for (std::int32_t ix = columns.first; ix <= columns.last; ++ix) {
        // The rows of a strip are contiguous: one run from the first cell to the last.
        const auto begin = static_cast<std::size_t>(index.cellStart(ix, query.rows.first));
        const auto end = std::min(static_cast<std::size_t>(index.cellEnd(ix, query.rows.last)), dataCount);
        for (std::size_t j = begin; j < end; ++j) {
            const float dx = query.X[j] - query.XP;
            const float dy = query.Y[j] - query.YP;
            const float plain = dx * dx + dy * dy;
            const float d = directionalDistance(std::sqrt(plain), dx, dy, std::abs(query.TOL), shape);
            const float d2 = d * d;
            if (!(d2 < query.R2)) continue;
            if (query.punctual && d2 <= query.TOL) {
                found.EXACT = true;
                found.exactPoint = static_cast<std::int32_t>(j);
                return;
            }
            if (list.offer(static_cast<std::int32_t>(j), d2)) ++found.NUM;
        }
    }
}

}  // namespace

NearestFound findNearest(std::span<const float> X, std::span<const float> Y, float XP, float YP,
                         const CellIndex& index, float RADIUS, const SearchShape& shape,
                         bool punctual, std::span<std::int32_t> points, std::span<float> distances) {
    NearestFound found;
    NearestList list(points, distances);
    if (!indexUsable(index) || list.full()) return found;
    Query query;
    query.X = X;
    query.Y = Y;
    query.XP = XP;
    query.YP = YP;
    query.R2 = RADIUS * RADIUS;
    query.TOL = (index.bounds.xHigh - index.bounds.xLow) * kExactHitFraction;
    query.punctual = punctual;
    // The data the search may take: those in the cells of the window around
    // the square of side 2 RADIUS, as the cell index lays them out.
    const CellWindow columns = windowOf(XP - RADIUS, index.bounds.xLow, index.DX, index.NCX);
    query.rows = windowOf(YP - RADIUS, index.bounds.yLow, index.DY, index.NCY);
    query.firstPoint = index.cellStart(columns.first, 0);
    query.endPoint = index.cellEnd(columns.last, index.NCY - 1);

    if (!shape.circular) {
        scanWindow(query, index, columns, shape, list, found);
    } else if (index.grid.NX > 0 && index.grid.point.size() == static_cast<std::size_t>(index.INDEX.back())) {
        RingSearch(query, index.grid, list, found).run();
    }
    if (found.EXACT) found.NUM = 0;
    found.count = list.count();
    return found;
}

}  // namespace kestro::engine
