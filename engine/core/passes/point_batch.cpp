/*
 * Turns the results of a batch's searches into the decisions a point-by-point run would have made,
 * so that the kriging itself can be shared among threads. Each slot first takes its counts and
 * list from its search; settling then walks the slots in point order, comparing each list with the
 * one before and handing out neighbourhood numbers and generator positions. The trail links
 * batches, and settled slots may point into it, so it is carried forward only after the batch is
 * finished.
 */
#include "engine/core/passes/point_batch.hpp"

#include <algorithm>

#include "engine/core/variogram/empirical_variogram.hpp"

namespace kestro::engine {

void RecordedGammaPlot::plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX,
                                      std::span<const double> H, std::span<const double> G,
                                      const fit::FittingVector& P, std::int32_t MODTYP) {
    m_recorded = true;
    m_xmin = XMIN;
    m_xmax = XMAX;
    m_ymin = YMIN;
    m_ymax = YMAX;
    // The spans are views of the caller's arrays, so the values are copied to last until the
    // replay.
    m_h.assign(H.begin(), H.end());
    m_g.assign(G.begin(), G.end());
    m_P = P;
    m_MODTYP = MODTYP;
}

void RecordedGammaPlot::replay(VariogramPlot& plot) const {
    if (m_recorded) plot.plotVariogram(m_xmin, m_xmax, m_ymin, m_ymax, m_h, m_g, m_P, m_MODTYP);
}

namespace {

// An adaptive search fails with a negative count. A radius search gives a list even when it is
// empty; only an exact hit leaves none to compare.
bool searchFound(const PointSlot& slot, PassSearch search) {
    return search == PassSearch::adaptive ? slot.count >= 0 : !slot.EXACT;
}

}  // namespace

void takeNearest(PointSlot& slot, const NearestFound& found) {
    slot.NUM = found.NUM;
    slot.count = found.count;
    slot.EXACT = found.EXACT;
    slot.exactPoint = found.exactPoint;
    if (!found.EXACT) {
        // Sorting a copy lets two searches that met the same points in different orders compare
        // equal, while the list keeps its search order.
        std::copy_n(slot.list.begin(), found.count, slot.sorted.begin());
        std::sort(slot.sorted.begin(), slot.sorted.begin() + found.count);
    }
}

void takeAdaptive(PointSlot& slot, std::int32_t count) {
    slot.count = count;
    slot.NUM = std::max(count, 0);
    slot.EXACT = false;
}

void settleBatch(std::span<PointSlot> slots, const SettleRules& rules, const SerialState& state,
                 const ListTrail& trail, std::int64_t& chains) {
    const bool adaptive = rules.search == PassSearch::adaptive;
    // The list the next search is compared with.
    const std::int32_t* previous = adaptive ? trail.order.data() : trail.sorted.data();
    std::int32_t previousCount = trail.count;
    std::uint64_t previousGeneration = trail.generation;
    // The neighbourhood of that list and where its fit started.
    std::int64_t chain = trail.chain;
    // Slots that continue the previous batch's neighbourhood point straight into the trail, so it
    // must stay unchanged until they are kriged.
    const std::int32_t* chainList = trail.order.data();
    bool chainFitted = trail.chain != 0;
    std::uint64_t fitDraw = state.inverseDraw;
    std::uint64_t draws = state.draws;

    for (PointSlot& slot : slots) {
        slot.found = searchFound(slot, rules.search);
        slot.changed = false;
        if (!slot.found) {
            slot.action = adaptive ? PointAction::noNeighbourhood : PointAction::exactHit;
            continue;
        }
        const std::int32_t* points = adaptive ? slot.list.data() : slot.sorted.data();
        const auto count = static_cast<std::size_t>(slot.count);
        // The counts are compared first, so the element comparison never runs past the previous
        // list. After {3, 7, 9}, a sorted {3, 7, 9} keeps its chain unless the cell index was
        // rebuilt, and {3, 7, 8} starts a new one.
        slot.changed = (!adaptive && rules.generation != previousGeneration) ||
                       slot.count != previousCount || !std::equal(points, points + count, previous);
        if (slot.changed) {
            chain = ++chains;
            chainList = slot.list.data();
            chainFitted = false;
        }
        // Done before the action is chosen, so a deferred point's list still counts as the
        // previous one.
        previous = points;
        previousCount = slot.count;
        previousGeneration = rules.generation;
        slot.chain = chain;
        slot.chainList = chainList;

        switch (rules.search) {
        case PassSearch::radiusWithHits:  // pass 1 needs more than MINPTS
            slot.action = slot.count <= rules.MINPTS ? PointAction::defer : PointAction::krige;
            break;
        case PassSearch::radius:
            slot.action = slot.count < rules.MINPTS ? PointAction::defer : PointAction::krige;
            break;
        case PassSearch::adaptive:  // an empty list (MINPTS 0 or less) is no neighbourhood either
            slot.action = slot.count == 0 ? PointAction::noNeighbourhood : PointAction::krige;
            break;
        }
        if (slot.action != PointAction::krige) continue;
        if (!chainFitted) {
            // The first kriged slot of a chain fixes the position for the whole chain. With draws
            // at 100 and a fit taking 50, this chain starts at 100 and the next fitted one at 150.
            fitDraw = draws;
            if (rules.drawsForFits) draws += defaultDistanceDraws(count);
            chainFitted = true;
        }
        slot.fitDraw = fitDraw;
    }
}

void carryTrail(std::span<const PointSlot> slots, std::uint64_t generation, ListTrail& trail) {
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        if (!slot->found) continue;
        const auto count = static_cast<std::size_t>(slot->count);
        // With the same chain the trail already holds this list, and the slot's pointer may be the
        // trail's own array.
        if (slot->chain != trail.chain) {
            std::copy(slot->chainList, slot->chainList + count, trail.order.begin());
            trail.chain = slot->chain;
        }
        if (!slot->sorted.empty())
            std::copy(slot->sorted.begin(), slot->sorted.begin() + slot->count, trail.sorted.begin());
        trail.count = slot->count;
        trail.generation = generation;
        return;
    }
}

}  // namespace kestro::engine
