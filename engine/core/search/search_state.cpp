/*
 * Remembers the last neighbour list, so that a new search can tell whether its points differ from
 * it. SEARCH_RADIUS calls coverData first, then sameAsList, and replaceList only when the list
 * changed.
 */
#include "core/search/neighbour_search.hpp"

#include <algorithm>

namespace kestro::engine {

SearchState::SearchState(std::size_t dataCount, std::int32_t MAXPTS)
    : m_capacity(std::max<std::int32_t>(MAXPTS, 0)),
      m_list(static_cast<std::size_t>(m_capacity)),
      m_nearestPoints(static_cast<std::size_t>(m_capacity)),
      m_nearestDistances(static_cast<std::size_t>(m_capacity)),
      m_scan(static_cast<std::size_t>(m_capacity)),
      m_adaptiveLast(static_cast<std::size_t>(m_capacity)),
      m_marks(dataCount, 0) {}

void SearchState::coverData(std::size_t dataCount) {
    if (m_marks.size() < dataCount) m_marks.resize(dataCount, 0);
}

// Compares the lists as sets, so 4, 7 equals 7, 4. The points must be distinct, since equal counts
// and membership alone would also accept 4, 4. A fresh stamp voids the old marks without clearing
// them.
bool SearchState::sameAsList(const std::int32_t* points, std::int32_t count) {
    if (count != m_listCount) return false;
    if (++m_stamp == 0) {  // the stamps wrapped: clear them once
        std::fill(m_marks.begin(), m_marks.end(), 0u);
        m_stamp = 1;
    }
    for (std::int32_t i = 0; i < m_listCount; ++i) {
        const auto point = static_cast<std::size_t>(m_list[static_cast<std::size_t>(i)]);
        if (point >= m_marks.size()) return false;
        m_marks[point] = m_stamp;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const auto point = static_cast<std::size_t>(points[i]);
        if (point >= m_marks.size() || m_marks[point] != m_stamp) return false;
    }
    return true;
}

// The count must not exceed m_capacity, as the copy does not grow m_list.
void SearchState::replaceList(const std::int32_t* points, std::int32_t count) {
    std::copy(points, points + count, m_list.begin());
    m_listCount = count;
}

}  // namespace kestro::engine
