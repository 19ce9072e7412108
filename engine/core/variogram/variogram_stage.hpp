#pragma once
// The run's variogram stage: start values of the model when the engine
// computes the variogram, and with a global variogram its estimate and fit
// for the whole run, reported before the model section.
#include "core/variogram/estimate_variogram.hpp"
#include "core/run/run_context.hpp"
#include "core/variogram/variogram_plot.hpp"

namespace kestro::engine {

// CO = 0, C1 = the data variance, A1 = RADIUS / 2, C2 = 1.2 x the variance,
// A2 = RADIUS, in 32-bit arithmetic.
void setVariogramStartValues(Settings& settings, float dataVariance, float RADIUS);

// The lag settings, the run's model as it stands and the data variance (for
// the plot's gamma range), for the global fit or a local one; `plot` is set
// when variogram plots are on.
VariogramOptions variogramOptions(const RunContext& run, bool local, VariogramPlot* plot);

// Needs the data statistics and the search radius. With JCOMVAR on: the start
// values; with a global variogram, the estimate (on a random subset of the
// data when there are many), its fitted values into the settings and its
// section of the report. Too few lag classes stop the run with the record in
// the window and the report and a message box. `plot` draws each fit when
// variogram plots are on; null otherwise.
Flow estimateGlobalVariogram(RunContext& run, VariogramPlot* plot);
inline Flow estimateGlobalVariogram(RunContext& run) { return estimateGlobalVariogram(run, nullptr); }

}  // namespace kestro::engine
