/*
 * Draws the neighbourhood and map plots over the interpolation rectangle and hands local variogram
 * fits on to another object. Without map plots or a graphics window the drawing calls do nothing.
 */
#include "engine/core/run_outputs/run_plots.hpp"

namespace kestro::engine {

// The rectangle is copied, so it must be final by now. The plot state is held by reference, so the
// run must outlive the hooks.
RunNeighbourhoodHooks::RunNeighbourhoodHooks(RunContext& run)
    : m_window(run.switches.map ? run.plotWindow : nullptr),
      m_state(run.plots.neighbourhood),
      m_rectangle(run.prediction.interpolation) {}

void RunNeighbourhoodHooks::plotNeighbourhood(float XP, float YP, const NeighbourhoodCopy& neighbours) {
    if (m_window == nullptr) return;
    const Rectangle& r = m_rectangle;
    drawNeighbourhood(*m_window, m_state, r.xLow, r.xHigh, r.yLow, r.yHigh, XP, YP, neighbours.x,
                      neighbours.y);
}

LocalFit RunNeighbourhoodHooks::fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) {
    // With no fit object set, the default result stands for no model.
    if (m_local == nullptr) return {};
    return m_local->fitLocalVariogram(neighbours, trend);
}

void plotMapPoint(RunContext& run, float PX, float PY, float V) {
    // The switch alone is not enough, since the window pointer can still be null.
    if (!run.switches.map || run.plotWindow == nullptr) return;
    const Rectangle& r = run.prediction.interpolation;
    DataStatistics& statistics = run.statistics;
    drawMapPoint(*run.plotWindow, run.plots.map, r.xLow, r.xHigh, r.yLow, r.yHigh, PX, PY, V,
                 statistics.colourLow, statistics.colourHigh, run.prediction.mapColumns);
}

}  // namespace kestro::engine
