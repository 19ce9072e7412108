/*
 * Ends a run: writes the last report sections, closes the output files and checks each, then
 * writes the summary file. The order matters, since the report must get its text before it is
 * closed, and the summary is replaced only after the other files are known to be whole. The first
 * failure ends the sequence with an error stop.
 */
#include "core/output/run_end.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/output/output_records.hpp"
#include "core/output/report_sections.hpp"
#include "files/replacing_file.hpp"

namespace kestro::engine {

namespace {

// Closes a file the run wrote and tells whether every write reached it.
bool closedWhole(std::ofstream& file) {
    // A file that was never opened has nothing to lose and counts as whole, so endRun can pass
    // each file without asking whether this run uses it.
    if (!file.is_open()) return true;
    file.flush();
    // The state is taken after the flush, when buffered text has been handed over, and again after
    // the close, which can fail by itself.
    const bool whole = file.good();
    file.close();
    return whole && !file.fail();
}

Flow writeFailure(RunContext& run, const std::string& name, const char* key) {
    return ioErrorStop(run, name + ": writing the " + key +
                                " failed; check the free space and permissions of the output directory");
}

// "out.kov" is written beside its final place and renamed into it, so a run
// that fails never leaves a half-written summary for the map viewer.
// Nothing, or why it could not be written.
std::optional<std::string> writeSummaryFile(const Summary& summary) {
    files::ReplacingFile file{std::filesystem::path(kSummaryFileName)};
    // Refused has its own message because freeing space or changing permissions would not help
    // when something other than a file holds the name.
    if (file.status() == files::ReplacingFile::Status::Refused)
        return std::string(kSummaryFileName) + ": the name in the output directory is " +
               std::string(files::targetKindText(file.kind())) +
               ", not a file; remove it or choose another OUTDIR";
    file.write(summaryFileText(summary));
    if (file.commit()) return std::nullopt;
    return std::string(kSummaryFileName) +
           ": cannot write the summary file; check the free space and permissions of the output directory";
}

}  // namespace

Flow endRun(RunContext& run) {
    const auto elapsed = std::chrono::steady_clock::now() - run.startInstant;
    run.reportAndWindow(
        elapsedTimeSection(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    run.report << disclaimerSection();

    const Settings& s = run.settings();
    if (!closedWhole(run.prediction.parameters)) return writeFailure(run, parameterFileName(s), "parameter file (PARFIL)");
    run.prediction.gridPoints.reset();
    if (!closedWhole(run.report)) return writeFailure(run, s.REPFIL, "report file (REPFIL)");
    if (!closedWhole(run.output)) return writeFailure(run, s.OUTFIL, "kriged output file (OUTFIL)");

    // The origin is added to a copy, so the run's own summary and rectangle stay as they were.
    Summary summary = run.prediction.summary;
    const Rectangle& area = run.prediction.interpolation;
    summary.xLow = withOrigin(area.xLow, run.data.origin.x);
    summary.xHigh = withOrigin(area.xHigh, run.data.origin.x);
    summary.yLow = withOrigin(area.yLow, run.data.origin.y);
    summary.yHigh = withOrigin(area.yHigh, run.data.origin.y);
    summary.pointCount = run.prediction.pointCount;
    summary.outputFile = s.OUTFIL;
    if (const auto problem = writeSummaryFile(summary)) return ioErrorStop(run, *problem);

    // Reached only when all files, the summary too, were written.
    run.session.setExitQuestion(kFinishedText);
    return Flow::Continue;
}

}  // namespace kestro::engine
