#pragma once
// Step 15 of the run: elapsed time, disclaimer, the output files closed and
// checked, and the summary file "out.kov".
#include "core/run/run_context.hpp"

namespace kestro::engine {

inline constexpr std::string_view kSummaryFileName = "out.kov";

Flow endRun(RunContext& run);

}  // namespace kestro::engine
