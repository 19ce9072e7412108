#pragma once
// The run stops, before any output is replaced, when the data, the
// interpolation rectangle or the grid file reach so far from the false
// origin that their 32-bit coordinates there cannot hold a point to a small
// part of the spacing: the points would be written and kriged elsewhere
// than where they are.
#include "engine/core/prediction/prediction_points.hpp"
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// `grid` is the grid file's reading when the run has one. The message names
// the farthest record (or rectangle limit), how far it lies, the gap of the
// 32-bit reals there, the spacing it is compared with, and the span.
Flow checkCoordinatePlaces(RunContext& run, const GridFileResult* grid);

}  // namespace kestro::engine
