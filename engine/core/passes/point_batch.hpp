#pragma once
// A batch of consecutive prediction points of one pass, worked on by several
// threads and written out in point order by the run's own thread. The
// neighbourhoods are searched in parallel; the run then settles, in order,
// which points the serial run would have given a new neighbourhood (and so a
// new kriging system); the points are kriged in parallel, each thread
// rebuilding the system of the neighbourhood it meets; and the run writes
// them in order, checking that every point was kriged from the state the
// serial run would have had and kriging it again itself where not.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/plots/variogram_plot.hpp"
#include "engine/core/prediction/prediction_points.hpp"
#include "engine/core/search/neighbour_search.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

// The search of a pass: the radius search taking exact hits (pass 1), the
// radius search without them (pass 2), or the adaptive search (pass 3).
enum class PassSearch { radiusWithHits, radius, adaptive };

// What a batch does with a point once its neighbourhood is known.
enum class PointAction { exactHit, defer, noNeighbourhood, krige };

// One call of the variogram plot, kept to be drawn in point order.
class RecordedGammaPlot final : public VariogramPlot {
public:
    void plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX, std::span<const double> H,
                       std::span<const double> G, const fit::FittingVector& P,
                       std::int32_t MODTYP) override;
    void clear() { m_recorded = false; }
    // Draws the recorded call, if there was one, into `plot`.
    void replay(VariogramPlot& plot) const;

private:
    bool m_recorded = false;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
    std::vector<double> m_h, m_g;
    fit::FittingVector m_P;
    std::int32_t m_MODTYP = 0;
};

// A kriged point as one thread computed it, with the state it started from.
struct KrigedPoint {
    KrigeResult result;
    bool rebuilt = false;          // the call set up a new system
    bool fitted = false;           // ... and a local variogram was fitted to it
    std::uint64_t modelDraw = 0;   // generator position of the local fit behind the model used
    std::uint64_t drawsTaken = 0;  // drawn by the fit of this call
    std::int32_t NESTin = 0, NESTout = 0;
    float BVARin = 0, BVARout = 0;
    fit::ModelSettings model;      // the model in use after the call
    float rmse = 0;                // of the fit of this call, when fitted
};

struct PointSlot {
    PointScratch::Record point;
    // Its progress line and, once kriged, its kriged output record, both
    // formatted by the threads.
    std::int64_t position = 0;     // in the pass: the point number in pass 1
    std::string progress;
    std::string record;
    // The search.
    std::int32_t NUM = 0;
    std::int32_t count = 0;        // neighbours kept
    bool EXACT = false;
    std::int32_t exactPoint = -1;
    std::span<std::int32_t> list;  // the search's list
    std::span<std::int32_t> sorted;  // radius passes: its point numbers in increasing order
    // Settled in order.
    bool found = false;            // the search gave a list the next one is compared with
    PointAction action = PointAction::krige;
    bool changed = false;          // the search reported a new neighbourhood
    std::int64_t chain = 0;        // the neighbourhood's number in the run
    const std::int32_t* chainList = nullptr;  // its list in the order of its first search
    std::uint64_t fitDraw = 0;     // generator position a local fit of the chain would start at
    // Kriged in parallel.
    KrigedPoint outcome;
    RecordedGammaPlot plot;
};

// The list that the serial run's searches would compare the next point with,
// carried from batch to batch: its neighbourhood's number, its points in the
// order of the search that found them, and in increasing order.
struct ListTrail {
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> sorted;
    std::int32_t count = 0;
    std::uint64_t generation = 0;  // cell-index build of a radius list; 0 for none yet
    std::int64_t chain = 0;        // 0: no list yet
};

// The state the serial run carries from point to point, as the run's thread
// has it after the points written so far.
struct SerialState {
    bool valid = false;              // the stored inverse can be reused
    std::uint64_t draws = 0;         // values drawn by local fits so far
    std::uint64_t inverseDraw = 0;   // where the fit of the stored inverse started
    std::int32_t NEST = 0;
    float BVAR = 0;
    fit::ModelSettings model;        // in use (the last local fit's)
    float rmse = 0;                  // of the last local fit
};

// What settling a batch needs to know of its pass.
struct SettleRules {
    PassSearch search = PassSearch::radiusWithHits;
    std::int32_t MINPTS = 0;
    std::uint64_t generation = 0;   // of the cell index the radius passes search
    bool drawsForFits = false;      // local fits draw from the generator
};

// Takes into the slot a radius search that filled its list: the counts, the
// exact hit, and the list's point numbers in increasing order for comparing.
void takeNearest(PointSlot& slot, const NearestFound& found);
// Takes into the slot an adaptive search that filled its list: its count, or kNoNeighbourhood.
void takeAdaptive(PointSlot& slot, std::int32_t count);

// Settles, in order, the action of every slot of a searched batch, whether
// its search reported a change (against `trail`, then against the slot
// before), the neighbourhood it belongs to (numbered by `chains`) and where a
// local fit of that neighbourhood would start drawing, were every
// neighbourhood fitted once (from `state`). `trail` is only read.
void settleBatch(std::span<PointSlot> slots, const SettleRules& rules, const SerialState& state,
                 const ListTrail& trail, std::int64_t& chains);

// Keeps in `trail` the list of the batch's last neighbourhood once the batch
// is done with (its slots are about to be reused).
void carryTrail(std::span<const PointSlot> slots, std::uint64_t generation, ListTrail& trail);

}  // namespace kestro::engine
