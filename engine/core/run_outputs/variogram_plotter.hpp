#pragma once
// The variogram plot as the variogram estimate sees it: each fit drawn into
// the run's graphics window over the run's kept axes.
#include <optional>

#include "engine/core/plots/plot_gamma.hpp"
#include "engine/core/plots/variogram_plot.hpp"
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

class VariogramPlotter final : public VariogramPlot {
public:
    VariogramPlotter(ui::GraphicsWindow& window, PlotGammaState& state)
        : m_window(window), m_state(state) {}
    void plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX, std::span<const double> H,
                       std::span<const double> G, const fit::FittingVector& P,
                       std::int32_t MODTYP) override;

private:
    ui::GraphicsWindow& m_window;
    PlotGammaState& m_state;
};

// The run's variogram plot when variogram plots are on and the graphics
// window is open; nothing otherwise. Pass `plotter ? &*plotter : nullptr`
// as the estimate's plot.
std::optional<VariogramPlotter> variogramPlotter(RunContext& run);

}  // namespace kestro::engine
