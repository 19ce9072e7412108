#pragma once
// The variogram plot: the lag classes' mean gamma values as small squares
// and the fitted model's curve, over axes fixed by the first plot of the run
// (a local variogram's fits are all drawn over the same axes).
#include <cstdint>
#include <span>

#include "engine/fit/variogram_parameters.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::engine {

// The axes, chosen at the first call of the run and kept.
struct PlotGammaState {
    bool first = true;
    double xlo = 0, xstep = 0, xhi = 0;
    double ylo = 0, ystep = 0, yhi = 0;
};

// Draws the lag classes (H, G) and the model MODTYP with the fitting vector P
// in the variogram area; the first call of a run sets the axes from the
// distance range XMIN..XMAX and the gamma range YMIN..YMAX. Points and curve
// parts beyond the axes are left out.
void drawVariogramPlot(ui::GraphicsWindow& window, PlotGammaState& state, double XMIN, double XMAX,
                       double YMIN, double YMAX, std::span<const double> H, std::span<const double> G,
                       const fit::FittingVector& P, std::int32_t MODTYP);

}  // namespace kestro::engine
