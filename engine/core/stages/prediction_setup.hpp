#pragma once
// The run's prediction-point stage: the points, the rectangles, the search
// radius and the cell index.
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Interpolation rectangle, grid file or regular grid, the rectangles section,
// the default radius, the cell index and the data-count line.
Flow setUpPredictionPoints(RunContext& run);

}  // namespace kestro::engine
