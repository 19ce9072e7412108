#pragma once
// The end of a run whose points did not all krige soundly: the summary of
// the failed points and negative variances that ends the report and the text
// window (and that the program writes to standard error), and the exit code
// of a run in which no point could be kriged.
#include <string>
#include <vector>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Exit code of a run that completed without kriging a single point.
inline constexpr int kNothingKrigedExitCode = 1;

// True when there were prediction points and every one of them failed.
bool nothingKriged(const RunContext& run);

// Ends the report and the text window with the summary, when there is one.
void reportPointSummary(RunContext& run);

// The summary's paragraphs, one line each, for standard error, then any
// line of the run's stop message (files that could not be removed); none
// when every point was kriged soundly.
std::vector<std::string> pointSummaryParagraphs(const RunContext& run);

// 0, or kNothingKrigedExitCode when every prediction point failed.
int completedRunExitCode(const RunContext& run);

}  // namespace kestro::engine
