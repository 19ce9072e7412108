#include "engine/core/stages/run_end.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "engine/core/stages/point_summary.hpp"
#include "platform/files/replacing_file.hpp"

namespace kestro::engine {

namespace {

// Closes the report and tells whether every write reached it.
bool closedWhole(std::ofstream& file) {
    if (!file.is_open()) return true;
    file.flush();
    const bool whole = file.good();
    file.close();
    return whole && !file.fail();
}

std::string reasonOf(int errorNumber) {
    return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("write error");
}

Flow writeFailure(RunContext& run, const std::string& name, const char* key, int errorNumber) {
    return ioErrorStop(run, name + ": writing the " + key + " failed (" + reasonOf(errorNumber) +
                                "); check the free space and permissions of the output directory");
}

std::optional<std::string> summaryFileProblem(const files::ReplacingFile& file) {
    if (file.status() == files::ReplacingFile::Status::Refused)
        return std::string(kSummaryFileName) + ": the name in the output directory is " +
               std::string(files::targetKindText(file.kind())) +
               ", not a file; remove it or choose another OUTDIR";
    if (file.status() == files::ReplacingFile::Status::WriteProtected)
        return std::string(kSummaryFileName) +
               " in the output directory is write-protected; make it writable or choose another OUTDIR";
    if (!file.isOpen() || file.failed())
        return std::string(kSummaryFileName) + ": cannot write the summary file (" + reasonOf(file.errorNumber()) +
               "); check the free space and permissions of the output directory";
    return std::nullopt;
}

}  // namespace

Flow endRun(RunContext& run) {
    const auto elapsed = std::chrono::steady_clock::now() - run.startInstant;
    run.reportAndWindow(
        elapsedTimeSection(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    run.report << disclaimerSection();
    reportPointSummary(run);

    const Settings& s = run.settings();
    run.prediction.gridPoints.reset();

    Summary summary = run.prediction.summary;
    const Rectangle& area = run.prediction.interpolation;
    summary.xLow = withOrigin(area.xLow, run.data.origin.x);
    summary.xHigh = withOrigin(area.xHigh, run.data.origin.x);
    summary.yLow = withOrigin(area.yLow, run.data.origin.y);
    summary.yHigh = withOrigin(area.yHigh, run.data.origin.y);
    summary.pointCount = run.prediction.pointCount;
    summary.outputFile = s.OUTFIL;
    // "out.kov" is written beside its final place too: the map viewer never
    // meets a half-written summary.
    files::ReplacingFile summaryFile{std::filesystem::path(kSummaryFileName)};
    summaryFile.write(summaryFileText(summary));
    if (const auto problem = summaryFileProblem(summaryFile)) return ioErrorStop(run, *problem);

    // Every file is whole before the first is put in place; a stop until
    // here leaves the earlier kriged output, parameter and summary files.
    files::ReplacingStream& parameters = run.prediction.parameters;
    if (parameters.writeFailed())
        return writeFailure(run, parameterFileName(s), "parameter file (PARFIL)", parameters.errorNumber());
    if (run.output.writeFailed())
        return writeFailure(run, s.OUTFIL, "kriged output file (OUTFIL)", run.output.errorNumber());
    if (!parameters.commit())
        return writeFailure(run, parameterFileName(s), "parameter file (PARFIL)", parameters.errorNumber());
    if (!run.output.commit())
        return writeFailure(run, s.OUTFIL, "kriged output file (OUTFIL)", run.output.errorNumber());
    if (!summaryFile.commit()) return ioErrorStop(run, *summaryFileProblem(summaryFile));
    if (!closedWhole(run.report)) return writeFailure(run, s.REPFIL, "report file (REPFIL)", errno);

    run.session.setExitQuestion(kFinishedText);
    return Flow::Continue;
}

}  // namespace kestro::engine
