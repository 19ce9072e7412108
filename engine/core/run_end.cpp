/*
 * Ends a run that got through its passes: the elapsed time and the disclaimer go into the report,
 * then the files are closed and the summary file is written last. A parameter, report or output
 * file that did not take all its writes stops the run with an error naming its control file key,
 * so the summary is written only after all three have closed whole.
 */
#include "core/run_end.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/kriging_main.hpp"

namespace kestro::engine {

namespace {

// Closes a file the run wrote and tells whether every write reached it.
bool closedWhole(std::ofstream& file) {
    // A file that was never opened counts as whole, because the parameter file exists only in runs
    // with a local variogram.
    if (!file.is_open()) return true;
    // Buffered text may meet a full disk only when it is flushed, so the state is tested after the
    // flush and again after the close, which can fail by itself.
    file.flush();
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
bool writeSummaryFile(const Summary& summary) {
    const std::filesystem::path finalName{kSummaryFileName};
    const std::filesystem::path partName = std::string(kSummaryFileName) + ".part";
    {
        // The block ends the stream's life, and so closes the file, before the rename below; some
        // systems refuse to rename an open file.
        std::ofstream out(partName, std::ios::out | std::ios::trunc);
        out << summaryFileText(summary);
        out.flush();
        if (!out.good()) {
            // Closed first, because some systems will not delete an open file. The removal's own
            // error is dropped, as false already tells the caller.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(partName, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partName, finalName, error);
    if (error) std::filesystem::remove(partName, error);
    return !error;
}

}  // namespace

Flow endRun(RunContext& run) {
    // The steady clock is not moved by changes to the system time. The cast below cuts to whole
    // seconds, so 59.9 s is reported as 59.
    const auto elapsed = std::chrono::steady_clock::now() - run.startInstant;
    run.reportAndWindow(
        elapsedTimeSection(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    run.report << disclaimerSection();

    const Settings& s = run.settings;
    if (!closedWhole(run.prediction.parameters)) return writeFailure(run, s.PARFIL, "parameter file (PARFIL)");
    // The grid file's points are no longer needed; releasing them closes their temporary file.
    run.prediction.gridPoints.reset();
    if (!closedWhole(run.report)) return writeFailure(run, s.REPFIL, "report file (REPFIL)");
    if (!closedWhole(run.output)) return writeFailure(run, s.OUTFIL, "kriged output file (OUTFIL)");

    Summary summary = run.prediction.summary;
    const Rectangle& area = run.prediction.interpolation;
    // The rectangle is kept in reduced coordinates, so each bound gets the false origin back on
    // its own axis before it is written.
    summary.xLow = withOrigin(area.xLow, run.data.origin.x);
    summary.xHigh = withOrigin(area.xHigh, run.data.origin.x);
    summary.yLow = withOrigin(area.yLow, run.data.origin.y);
    summary.yHigh = withOrigin(area.yHigh, run.data.origin.y);
    summary.pointCount = run.prediction.pointCount;
    summary.outputFile = s.OUTFIL;
    if (!writeSummaryFile(summary))
        return ioErrorStop(run, std::string(kSummaryFileName) +
                                    ": cannot write the summary file; check the free space and "
                                    "permissions of the output directory");

    // Reached only when nothing above stopped the run, so a failed end does not announce a
    // finished one.
    run.session.setExitQuestion(kFinishedText);
    return Flow::Continue;
}

}  // namespace kestro::engine
