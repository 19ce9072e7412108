#pragma once
// Mean and variance of the merged data, the map's colour range and the
// centring of the values for simple kriging.
#include <span>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// One updating pass (divisor n - 1 for the variance); needs two values or more.
DataStatistics dataStatistics(std::span<const float> values, float minimum, float maximum);

// Statistics section to the report and the window; the mean removed for simple kriging.
Flow computeStatistics(RunContext& run);

}  // namespace kestro::engine
