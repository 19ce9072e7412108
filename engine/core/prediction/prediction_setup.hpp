#pragma once
// Step 9 of the run: the prediction points, the rectangles, the search radius
// and the cell index; and step 13: the settings section of the report.
#include "core/run/run_context.hpp"

namespace kestro::engine {

// Interpolation rectangle, grid file or regular grid, the rectangles section,
// the default radius, the cell index and the data-count line.
Flow setUpPredictionPoints(RunContext& run);

// The model section, the sign of SIGSQR, and the settings section: anisotropy,
// radius, neighbour limits, kriging support and the prediction points.
Flow reportKrigingSettings(RunContext& run);

}  // namespace kestro::engine
