#include "engine/core/stages/point_summary.hpp"

#include <sstream>

#include "engine/core/output/point_tally.hpp"

namespace kestro::engine {

namespace {

std::string summaryText(const RunContext& run) {
    return pointTallySection(run.prediction.tally, run.prediction.pointCount);
}

}  // namespace

void reportPointSummary(RunContext& run) {
    const std::string text = summaryText(run);
    if (!text.empty()) run.reportAndWindow(text);
}

std::vector<std::string> pointSummaryLines(const RunContext& run) {
    std::vector<std::string> lines;
    std::istringstream text(summaryText(run));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

int completedRunExitCode(const RunContext& run) {
    const PredictionRun& prediction = run.prediction;
    const bool nothingKriged = prediction.pointCount > 0 && prediction.tally.failed() == prediction.pointCount;
    return nothingKriged ? kNothingKrigedExitCode : 0;
}

}  // namespace kestro::engine
