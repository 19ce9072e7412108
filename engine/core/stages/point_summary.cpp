/*
 * Turns the tally of failed points into the end-of-run summary and the exit code. The tally is
 * read as it stands, so the passes must be over first.
 */
#include "engine/core/stages/point_summary.hpp"

#include "engine/core/output/point_tally.hpp"

namespace kestro::engine {

bool nothingKriged(const RunContext& run) {
    const PredictionRun& prediction = run.prediction;
    // Without the first test a run with no points would count as failed, since 0 failures equal 0
    // points.
    return prediction.pointCount > 0 && prediction.tally.failed() == prediction.pointCount;
}

void reportPointSummary(RunContext& run) {
    const std::string text = pointTallySection(run.prediction.tally, run.prediction.pointCount);
    if (!text.empty()) run.reportAndWindow(text);
}

std::vector<std::string> pointSummaryParagraphs(const RunContext& run) {
    std::vector<std::string> paragraphs = pointTallyParagraphs(run.prediction.tally, run.prediction.pointCount);
    for (const std::string& line : run.stopMessage()) paragraphs.push_back(line);
    return paragraphs;
}

int completedRunExitCode(const RunContext& run) { return nothingKriged(run) ? kNothingKrigedExitCode : 0; }

}  // namespace kestro::engine
