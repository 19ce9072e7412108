#pragma once
// Step 15 of the run: elapsed time, disclaimer, the summary of points that
// failed, the summary file "out.kov", and the report, kriged output,
// parameter and summary files checked and put in place as one set; when no
// point could be kriged, the report alone, and the earlier results stay.
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The exit question's opening text after a normal end.
inline constexpr std::string_view kFinishedText = "Program Finished ";

Flow endRun(RunContext& run);

}  // namespace kestro::engine
