#pragma once
// The run's kriging-system stage, before the passes: the model and settings
// sections of the report, the measurement-error variance as the system's
// diagonal, the within-block variance and the estimator.
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The model section, the sign of SIGSQR, and the settings section: anisotropy,
// radius, neighbour limits, kriging support and the prediction points.
Flow reportKrigingSettings(RunContext& run);

}  // namespace kestro::engine
