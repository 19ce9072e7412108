#include "engine/core/stages/point_summary.hpp"

#include "engine/core/output/point_tally.hpp"

namespace kestro::engine {

void reportPointSummary(RunContext& run) {
    const std::string text = pointTallySection(run.prediction.tally, run.prediction.pointCount);
    if (!text.empty()) run.reportAndWindow(text);
}

std::vector<std::string> pointSummaryParagraphs(const RunContext& run) {
    return pointTallyParagraphs(run.prediction.tally, run.prediction.pointCount);
}

int completedRunExitCode(const RunContext& run) {
    const PredictionRun& prediction = run.prediction;
    const bool nothingKriged = prediction.pointCount > 0 && prediction.tally.failed() == prediction.pointCount;
    return nothingKriged ? kNothingKrigedExitCode : 0;
}

}  // namespace kestro::engine
