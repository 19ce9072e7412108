#pragma once
// The run's variogram stages: the seed of the generator that draws the
// subset of a large data set; and the start values of the model when the
// engine computes the variogram, with a global variogram its estimate and
// fit for the whole run, reported before the model section.
#include "engine/core/plots/variogram_plot.hpp"
#include "engine/core/run_state/run_context.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"

namespace kestro::engine {

// CO = 0, C1 = the data variance, A1 = RADIUS / 2, C2 = 1.2 x the variance,
// A2 = RADIUS, in 32-bit arithmetic.
void setVariogramStartValues(fit::ModelSettings& model, float dataVariance, float RADIUS);

// The lag settings, the run's model as it stands and the data variance (for
// the plot's gamma range), for the global fit or a local one; `plot` is set
// when variogram plots are on.
VariogramOptions variogramOptions(const RunContext& run, bool local, VariogramPlot* plot);

// Seeds the run's generator (RANDOM_SEED) from the start clock.
Flow seedGenerator(RunContext& run);

// Needs the data statistics and the search radius. With JCOMVAR on: the start
// values; with a global variogram, the estimate (on a random subset of the
// data when there are many), its fitted values as the run's model and its
// section of the report. Too few lag classes stop the run with the record in
// the window and the report and a message box. `plot` draws each fit; null
// draws none.
Flow estimateGlobalVariogram(RunContext& run, VariogramPlot* plot);
// The stage: each fit drawn into the graphics window when variogram plots are on.
Flow estimateGlobalVariogram(RunContext& run);

}  // namespace kestro::engine
