#pragma once
// The neighbourhood searches: the nearest MAXPTS data within a radius through
// the cell index, and the adaptive search that grows or shrinks a radius until
// between MINPTS and MAXPTS data fall inside. Both tell the estimator whether
// the neighbourhood differs from the one its stored inverse was built for.
#include <cstdint>
#include <span>
#include <vector>

#include "core/search/cell_index.hpp"
#include "core/search/search_shape.hpp"

namespace kestro::engine {

struct RadiusSearchResult {
    // Data inserted into the list; the neighbourhood is min(NUM, MAXPTS) data.
    std::int32_t NUM = 0;
    // The list differs from the previous one (or the data were reordered since).
    bool CHANGED = false;
    // Punctual search only: the point lies on the datum `exactPoint`. LIST,
    // NUM and CHANGED then describe no search: LIST still holds the
    // neighbourhood of the stored inverse, and the next search compares with it.
    bool EXACT = false;
    std::int32_t exactPoint = -1;
};

// What a radius search found, before any comparison with an earlier list.
struct NearestFound {
    std::int32_t NUM = 0;    // as RadiusSearchResult::NUM (0 on an exact hit)
    std::int32_t count = 0;  // entries written: min(NUM, capacity)
    bool EXACT = false;
    std::int32_t exactPoint = -1;
};

struct AdaptiveSearchResult {
    std::int32_t NUM = 0;  // 0 when no radius gave MINPTS to MAXPTS data
    bool CHANGED = false;  // against the list this search returned last
};

// The neighbour list LIST the estimator reads, with the searches' work arrays,
// sized once from the data count and the adjusted MAXPTS so that no search
// allocates.
class SearchState {
public:
    SearchState(std::size_t dataCount, std::int32_t MAXPTS);

    std::int32_t MAXPTS() const { return m_capacity; }
    // The neighbour list, 0-based positions in the data arrays. The radius
    // search replaces it only with a changed neighbourhood, so an unchanged
    // one keeps the order of the stored kriging matrix, and never on an exact
    // hit; the adaptive search replaces it whenever it succeeds.
    std::span<const std::int32_t> LIST() const {
        return {m_list.data(), static_cast<std::size_t>(m_listCount)};
    }

private:
    friend RadiusSearchResult SEARCH_RADIUS(std::span<const float> X, std::span<const float> Y,
                                            float XP, float YP, const CellIndex& index,
                                            float RADIUS, const SearchShape& shape, bool punctual,
                                            SearchState& state);
    friend AdaptiveSearchResult SEARCH_ADAPTIVE(std::span<const float> X,
                                                std::span<const float> Y, float XP, float YP,
                                                std::int32_t MINPTS, const SearchShape& shape,
                                                SearchState& state);
    // Whether the `count` points of `points` are the points of LIST, in any order.
    bool sameAsList(const std::int32_t* points, std::int32_t count);
    // Only a state sized for fewer data than it is handed grows here.
    void coverData(std::size_t dataCount);
    void replaceList(const std::int32_t* points, std::int32_t count);

    std::int32_t m_capacity = 0;
    std::vector<std::int32_t> m_list;
    std::int32_t m_listCount = 0;
    // The cell-index build the list's point numbers belong to; 0 before any radius search.
    std::uint64_t m_listGeneration = 0;
    // The radius search's list by increasing distance.
    std::vector<std::int32_t> m_nearestPoints;
    std::vector<float> m_nearestDistances;
    // The adaptive search's scan and the list it returned last.
    std::vector<std::int32_t> m_scan;
    std::vector<std::int32_t> m_adaptiveLast;
    std::int32_t m_adaptiveLastCount = 0;
    // One stamp per datum for comparing lists as sets.
    std::vector<std::uint32_t> m_marks;
    std::uint32_t m_stamp = 0;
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

// The nearest MAXPTS data to (XP, YP) within RADIUS, through the cell index,
// by increasing (squared, 32-bit) distance; among equal distances the datum
// met later in the scan comes first. X and Y are the arrays reordered by the
// index's build. A changed list replaces LIST; an unchanged one leaves LIST in
// its old order.
RadiusSearchResult SEARCH_RADIUS(std::span<const float> X, std::span<const float> Y, float XP,
                                 float YP, const CellIndex& index, float RADIUS,
                                 const SearchShape& shape, bool punctual, SearchState& state);

// What adaptiveNeighbours returns when no radius gave MINPTS to MAXPTS data.
inline constexpr std::int32_t kNoNeighbourhood = -1;

// The adaptive search's data for (XP, YP), in data order, into `scan` (which
// holds MAXPTS); their count, or kNoNeighbourhood.
std::int32_t adaptiveNeighbours(std::span<const float> X, std::span<const float> Y, float XP,
                                float YP, std::int32_t MINPTS, const SearchShape& shape,
                                std::span<std::int32_t> scan);

// Data within a radius that starts at the mean distance to all data, shrinks
// by a quarter while more than MAXPTS fall inside and doubles (at most 200
// times) while fewer than MINPTS do; data closer than 1E-4 never join. LIST
// gets the data in data order; a failure leaves LIST as it was.
AdaptiveSearchResult SEARCH_ADAPTIVE(std::span<const float> X, std::span<const float> Y, float XP,
                                     float YP, std::int32_t MINPTS, const SearchShape& shape,
                                     SearchState& state);

}  // namespace kestro::engine
