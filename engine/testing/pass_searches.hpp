#pragma once
// Prediction points searched and settled as a kriging pass does it: each
// search fills a batch slot, each full batch is settled in point order, and
// its last list is carried to the next batch. Searching and settling
// allocate nothing; run() collects what was settled for each point.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/passes/point_batch.hpp"
#include "engine/core/search/neighbour_search.hpp"

namespace kestro::engine::testing {

// What a pass settled for one point.
struct Settled {
    PointAction action = PointAction::krige;
    bool changed = false;
    std::int32_t NUM = 0;
    bool EXACT = false;
    std::int32_t exactPoint = -1;
    std::vector<std::int32_t> list;       // the point's own search's list
    std::vector<std::int32_t> chainList;  // its neighbourhood's list, in the order of its first search
};

class PassSearches {
public:
    PassSearches(PassSearch search, std::int32_t MAXPTS, std::size_t batchSize, std::int32_t MINPTS = 0)
        : m_search(search), m_MINPTS(MINPTS), m_slots(batchSize),
          m_lists(batchSize * static_cast<std::size_t>(MAXPTS) * 2),
          m_distances(static_cast<std::size_t>(MAXPTS)) {
        const auto capacity = static_cast<std::size_t>(MAXPTS);
        for (std::size_t s = 0; s < m_slots.size(); ++s) {
            m_slots[s].list = std::span<std::int32_t>(m_lists).subspan(2 * s * capacity, capacity);
            m_slots[s].sorted = std::span<std::int32_t>(m_lists).subspan((2 * s + 1) * capacity, capacity);
        }
        m_trail.order.resize(capacity);
        m_trail.sorted.resize(capacity);
    }

    bool full() const { return m_filled == m_slots.size(); }

    void radius(std::span<const float> X, std::span<const float> Y, float XP, float YP,
                const CellIndex& index, float RADIUS, const SearchShape& shape, bool punctual) {
        PointSlot& slot = nextSlot();
        takeNearest(slot, findNearest(X, Y, XP, YP, index, RADIUS, shape, punctual, slot.list, m_distances));
    }

    void adaptive(std::span<const float> X, std::span<const float> Y, float XP, float YP,
                  std::int32_t MINPTS, const SearchShape& shape) {
        PointSlot& slot = nextSlot();
        takeAdaptive(slot, adaptiveNeighbours(X, Y, XP, YP, MINPTS, shape, slot.list));
    }

    // Settles the points searched since the last call, which searched the cell
    // index build `generation`; the slots stay readable until the next search.
    std::span<PointSlot> settle(std::uint64_t generation) {
        const std::span<PointSlot> slots(m_slots.data(), m_filled);
        SettleRules rules;
        rules.search = m_search;
        rules.MINPTS = m_MINPTS;
        rules.generation = generation;
        settleBatch(slots, rules, m_state, m_trail, m_chains);
        m_settled = m_filled;
        m_generation = generation;
        m_filled = 0;
        return slots;
    }

    // Points 0..count-1, `search(i)` each (which calls radius or adaptive),
    // settled batch by batch.
    template <typename Search>
    std::vector<Settled> run(std::size_t points, Search search, std::uint64_t generation = 0) {
        std::vector<Settled> settled;
        for (std::size_t i = 0; i < points; ++i) {
            search(i);
            if (!full() && i + 1 < points) continue;
            for (const PointSlot& slot : settle(generation)) {
                Settled point{slot.action, slot.changed, slot.NUM, slot.EXACT, slot.exactPoint, {}, {}};
                if (slot.found) {
                    point.list.assign(slot.list.begin(), slot.list.begin() + slot.count);
                    point.chainList.assign(slot.chainList, slot.chainList + slot.count);
                }
                settled.push_back(std::move(point));
            }
        }
        return settled;
    }

    SerialState& state() { return m_state; }

private:
    // The slot the next search fills; a new batch first carries the last one's list.
    PointSlot& nextSlot() {
        if (m_filled == 0 && m_settled > 0) {
            carryTrail(std::span<const PointSlot>(m_slots.data(), m_settled), m_generation, m_trail);
            m_settled = 0;
        }
        return m_slots.at(m_filled++);
    }

    PassSearch m_search;
    std::int32_t m_MINPTS;
    std::vector<PointSlot> m_slots;
    std::vector<std::int32_t> m_lists;
    std::vector<float> m_distances;
    std::size_t m_filled = 0;
    std::size_t m_settled = 0;
    std::uint64_t m_generation = 0;
    SerialState m_state;
    ListTrail m_trail;
    std::int64_t m_chains = 0;
};

}  // namespace kestro::engine::testing
