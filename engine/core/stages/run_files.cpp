/*
 * Moves the process into the output directory, opens the report and the kriged output, and writes
 * the report's head. The order matters: the directory change comes first so that relative file
 * names land in OUTDIR, and the report must be open before the head is streamed into it. The steps
 * share the RunContext, and a failed step hands back a stop with a message that names the setting
 * to change.
 */
#include "engine/core/stages/run_files.hpp"

#include <cerrno>
#include <system_error>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_head.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/files/output_target.hpp"

namespace kestro::engine {

namespace fs = std::filesystem;

std::string outputDirectoryProblem(const std::string& OUTDIR, const std::error_code& failure) {
    const std::string named = "OUTDIR names the folder " + OUTDIR;
    std::error_code error;
    // The error code overload keeps a failed lookup from throwing; the returned status alone then
    // decides which of the three messages fits.
    const fs::file_status status = fs::status(OUTDIR, error);
    if (!fs::exists(status))
        return named + ", which does not exist; create it, or set OUTDIR to an existing folder in the control file";
    if (!fs::is_directory(status))
        return named + ", which is not a folder; set OUTDIR to a folder in the control file";
    return named + ", which cannot be entered (" + failure.message() +
           "); check its permissions, or set OUTDIR to another folder in the control file";
}

Flow changeToOutputDirectory(RunContext& run) {
    std::error_code error;
    // Recorded before any change and even when OUTDIR is empty, because the start directory can no
    // longer be asked for once the process has moved.
    run.startDirectory = fs::current_path(error);
    const std::string& OUTDIR = run.settings().OUTDIR;
    if (OUTDIR.empty()) return Flow::Continue;
    // Every link on the way is judged as a link at an output's name: another
    // user's link in a shared folder would send the outputs into the link's target.
    const files::OutputTarget folder = files::inspectOutputTarget(OUTDIR);
    if (folder.kind == files::TargetKind::ForeignLink)
        return settingStop(run, "OUTDIR names the folder " + OUTDIR + ", which is reached through " +
                                    folder.path.string() + ", " +
                                    std::string(files::targetKindText(files::TargetKind::ForeignLink)) +
                                    "; set OUTDIR to a folder of your own in the control file");
    // The inspected path is used when it was found to be a folder; otherwise the name as given is
    // tried, so that the system's own error reaches the message. The call also resets `error`, so
    // a failure left from reading the start directory is not mistaken for one here.
    fs::current_path(folder.kind == files::TargetKind::Folder ? folder.path : fs::path(OUTDIR), error);
    if (error) return settingStop(run, outputDirectoryProblem(OUTDIR, error));
    return Flow::Continue;
}

Flow openOutputFiles(RunContext& run) {
    const Settings& s = run.settings();
    run.report.open(s.REPFIL, files::ReplacingFile::OnStop::PutInPlace);
    if (!run.report.isOpen())
        return ioErrorStop(run, s.REPFIL + ": cannot create the report file (REPFIL): " +
                                    files::notOpenedReason(run.report));
    run.output.open(s.OUTFIL);
    if (!run.output.isOpen())
        return ioErrorStop(run, s.OUTFIL + ": cannot create the kriged output file (OUTFIL): " +
                                    files::notOpenedReason(run.output));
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
