/*
 * Connects the variogram estimate to the run's graphics window, passing each fit to the drawing
 * function with the axis state kept between calls.
 */
#include "engine/core/run_outputs/variogram_plotter.hpp"


namespace kestro::engine {

void VariogramPlotter::plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX,
                                     std::span<const double> H, std::span<const double> G,
                                     const fit::FittingVector& P, std::int32_t MODTYP) {
    engine::drawVariogramPlot(m_window, m_state, XMIN, XMAX, YMIN, YMAX, H, G, P, MODTYP);
}

std::optional<VariogramPlotter> variogramPlotter(RunContext& run) {
    if (!run.switches.graph || run.plotWindow == nullptr) return std::nullopt;
    // The plotter holds references to the run's window and plot state, so it must not outlive the
    // run.
    return std::optional<VariogramPlotter>(std::in_place, *run.plotWindow, run.plots.gamma);
}

}  // namespace kestro::engine
