#include "engine/core/stages/run_end.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "engine/core/stages/point_summary.hpp"
#include "platform/files/replacing_file.hpp"

namespace kestro::engine {

namespace {

std::string reasonOf(int errorNumber) {
    return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("write error");
}

std::string summaryProblem(const files::ReplacingFile& file) {
    return std::string(kSummaryFileName) + ": cannot write the summary file (" + reasonOf(file.errorNumber()) +
           "); check the free space and permissions of the output directory";
}

std::optional<std::string> summaryFileProblem(const files::ReplacingFile& file) {
    if (file.status() == files::ReplacingFile::Status::Refused)
        return std::string(kSummaryFileName) + ": the name in the output directory is " +
               std::string(files::targetKindText(file.kind())) +
               ", not a file; remove it or choose another OUTDIR";
    if (file.status() == files::ReplacingFile::Status::WriteProtected)
        return std::string(kSummaryFileName) +
               " in the output directory is write-protected; make it writable or choose another OUTDIR";
    if (!file.isOpen() || file.failed()) return summaryProblem(file);
    return std::nullopt;
}

Summary runSummary(const RunContext& run) {
    Summary summary = run.prediction.summary;
    const Rectangle& area = run.prediction.interpolation;
    summary.xLow = withOrigin(area.xLow, run.data.origin.x);
    summary.xHigh = withOrigin(area.xHigh, run.data.origin.x);
    summary.yLow = withOrigin(area.yLow, run.data.origin.y);
    summary.yHigh = withOrigin(area.yHigh, run.data.origin.y);
    summary.pointCount = run.prediction.pointCount;
    summary.outputFile = run.settings().OUTFIL;
    return summary;
}

// One output of the set, with what a message calls it.
struct RunOutput {
    files::ReplacingFile* file;
    std::string name;
    const char* key;  // "kriged output file (OUTFIL)", ...; nullptr for the summary file
};

std::string writeFailure(const RunOutput& output) {
    if (output.key == nullptr) return summaryProblem(*output.file);
    return output.name + ": writing the " + output.key + " failed (" + reasonOf(output.file->errorNumber()) +
           "); check the free space and permissions of the output directory";
}

// The report, kriged output, parameter and summary files put in place as
// one set, once every one of them is whole; on any failure none of them, so
// that the earlier set stays.
Flow putOutputsInPlace(RunContext& run, files::ReplacingFile& summaryFile) {
    const Settings& s = run.settings();
    std::vector<RunOutput> outputs;
    if (files::ReplacingFile* parameters = run.prediction.parameters.file())
        outputs.push_back({parameters, parameterFileName(s), "parameter file (PARFIL)"});
    outputs.push_back({run.output.file(), s.OUTFIL, "kriged output file (OUTFIL)"});
    outputs.push_back({&summaryFile, std::string(kSummaryFileName), nullptr});
    // Last: whoever sees the new report sees the new outputs beside it.
    outputs.push_back({run.report.file(), s.REPFIL, "report file (REPFIL)"});
    std::vector<files::ReplacingFile*> set;
    for (const RunOutput& output : outputs)
        if (output.file != nullptr) set.push_back(output.file);
    const files::SetCommit commit = files::commitTogether(set);
    if (commit.committed()) return Flow::Continue;
    std::string message;
    for (const RunOutput& output : outputs)
        if (output.file == commit.failed) message = writeFailure(output);
    if (commit.lockError != 0) message = files::lockFailureText(commit);
    if (commit.lockError == EACCES || commit.lockError == EPERM)
        message += "; give yourself read permission on it or choose another OUTDIR";
    summaryFile.discard();
    std::vector<std::filesystem::path> leftovers = commit.leftovers;
    if (!summaryFile.leftover().empty()) leftovers.push_back(summaryFile.leftover());
    if (!leftovers.empty()) message += "; " + files::leftoverText(leftovers);
    return ioErrorStop(run, message);
}

}  // namespace

Flow endRun(RunContext& run) {
    const auto elapsed = std::chrono::steady_clock::now() - run.startInstant;
    run.reportAndWindow(
        elapsedTimeSection(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    run.report << disclaimerSection();
    reportPointSummary(run);
    run.prediction.gridPoints.reset();

    // A run that kriged no point has no results to replace the earlier ones
    // with: they stay, and the report that says why goes in place alone, as
    // after any run that fails (the exit code says so too).
    if (nothingKriged(run)) {
        closeFilesAfterStop(run);
        run.session.setExitQuestion(kFinishedText);
        return Flow::Continue;
    }

    // "out.kov" is written beside its final place too: the map viewer never
    // meets a half-written summary.
    files::ReplacingFile summaryFile{std::filesystem::path(kSummaryFileName)};
    summaryFile.write(summaryFileText(runSummary(run)));
    if (const auto problem = summaryFileProblem(summaryFile)) {
        summaryFile.discard();
        return ioErrorStop(run, *problem);
    }
    if (putOutputsInPlace(run, summaryFile) == Flow::Stop) return Flow::Stop;

    run.session.setExitQuestion(kFinishedText);
    return Flow::Continue;
}

}  // namespace kestro::engine
