/*
 * Moves the run into its output directory, opens its two output files and writes the report's
 * opening lines. The steps share the RunContext, and a file that cannot be opened ends in
 * ioErrorStop with a message naming it. openOutputFiles has to come before writeReportHead, which
 * writes to the report opened there.
 */
#include "core/output/run_files.hpp"

#include <system_error>

#include "core/output/output_records.hpp"
#include "core/output/report_head.hpp"

namespace kestro::engine {

namespace fs = std::filesystem;

Flow changeToOutputDirectory(RunContext& run) {
    std::error_code error;
    run.startDirectory = fs::current_path(error);
    // A relative REPFIL or OUTFIL resolves against this directory, so the change has to come
    // before openOutputFiles.
    if (!run.settings().OUTDIR.empty()) fs::current_path(run.settings().OUTDIR, error);
    return Flow::Continue;
}

Flow openOutputFiles(RunContext& run) {
    const Settings& s = run.settings();
    run.report.open(s.REPFIL, std::ios::out | std::ios::trunc);
    if (!run.report)
        return ioErrorStop(run, s.REPFIL + ": cannot create the report file (REPFIL); check the name "
                                           "and the output directory's write permission");
    run.output.open(s.OUTFIL, std::ios::out | std::ios::trunc);
    if (!run.output)
        return ioErrorStop(run, s.OUTFIL + ": cannot create the kriged output file (OUTFIL); check "
                                           "the name and the output directory's write permission");
    run.output << krigedOutputHeader();
    return Flow::Continue;
}

Flow writeReportHead(RunContext& run) {
    run.report << dateLine(run.startClock) << bannerText();
    run.reportAndWindow(titleSection(run.settings().TITLE));
    run.report << krigingTypeSection(run.switches.ordinary);
    return Flow::Continue;
}

}  // namespace kestro::engine
