#include <algorithm>
#include <cmath>

#include "core/neighbour_search.hpp"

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

}  // namespace

RadiusSearchResult SEARCH_RADIUS(std::span<const float> X, std::span<const float> Y, float XP,
                                 float YP, const CellIndex& index, float RADIUS,
                                 const SearchShape& shape, bool punctual, SearchState& state) {
    RadiusSearchResult result;
    const std::size_t dataCount = std::min(X.size(), Y.size());
    state.coverData(dataCount);
    const float TOL = (index.bounds.xHigh - index.bounds.xLow) * kExactHitFraction;
    const float R2 = RADIUS * RADIUS;
    const std::int32_t capacity = state.m_capacity;
    std::int32_t* points = state.m_nearestPoints.data();
    float* distances = state.m_nearestDistances.data();
    std::int32_t filled = 0;

    if (indexUsable(index) && capacity > 0) {
        const CellWindow columns = windowOf(XP - RADIUS, index.bounds.xLow, index.DX, index.NCX);
        const CellWindow rows = windowOf(YP - RADIUS, index.bounds.yLow, index.DY, index.NCY);
        for (std::int32_t ix = columns.first; ix <= columns.last; ++ix) {
            // The rows of a strip are contiguous: one run from the first cell to the last.
            const auto begin = static_cast<std::size_t>(index.cellStart(ix, rows.first));
            const auto end =
                std::min(static_cast<std::size_t>(index.cellEnd(ix, rows.last)), dataCount);
            for (std::size_t j = begin; j < end; ++j) {
                const float dx = X[j] - XP;
                const float dy = Y[j] - YP;
                float d2 = dx * dx + dy * dy;
                if (!shape.circular) {
                    const float d = directionalDistance(std::sqrt(d2), dx, dy, std::abs(TOL), shape);
                    d2 = d * d;
                }
                if (!(d2 < R2)) continue;
                if (punctual && d2 <= TOL) {
                    result.EXACT = true;
                    result.exactPoint = static_cast<std::int32_t>(j);
                    return result;
                }
                const float lastDistance =
                    filled < capacity ? kEmptyDistance : distances[capacity - 1];
                if (!(d2 <= lastDistance)) continue;
                // Before entries of equal distance, so the datum met later comes first.
                const auto position =
                    std::lower_bound(distances, distances + filled, d2) - distances;
                const std::int32_t kept = std::min(filled, capacity - 1);
                std::copy_backward(points + position, points + kept, points + kept + 1);
                std::copy_backward(distances + position, distances + kept, distances + kept + 1);
                points[position] = static_cast<std::int32_t>(j);
                distances[position] = d2;
                filled = std::min(filled + 1, capacity);
                ++result.NUM;
            }
        }
    }

    result.CHANGED = state.m_listGeneration != index.generation || !state.sameAsList(points, filled);
    if (result.CHANGED) {
        state.replaceList(points, filled);
        state.m_listGeneration = index.generation;
    }
    return result;
}

}  // namespace kestro::engine
