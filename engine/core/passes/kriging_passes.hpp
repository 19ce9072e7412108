#pragma once
// Step 14 of the run: every prediction point kriged in up to three passes
// (normal search; ten times the radius for the points that lacked
// neighbours; the adaptive search for those still left).
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

Flow runKrigingPasses(RunContext& run);

}  // namespace kestro::engine
