#include "engine/core/stages/file_checks.hpp"

#include <vector>

#include "engine/core/output/output_records.hpp"
#include "engine/core/stages/graphics_window.hpp"
#include "platform/files/file_identity.hpp"
#include "platform/files/output_target.hpp"

namespace kestro::engine {

namespace {

namespace fs = std::filesystem;

// A file of the run, with what the user calls it.
struct RunFile {
    std::string key;   // the control-file key that names it; empty for a fixed name
    std::string noun;  // "report file", "control file", ...
    std::string name;  // as given
    fs::path path;     // where it is opened from the output directory
};

std::string described(const RunFile& file) {
    std::string text = "the " + file.noun + " " + file.name;
    if (!file.key.empty()) text += " (" + file.key + ")";
    return text;
}

std::vector<RunFile> writtenFiles(const RunContext& run) {
    const Settings& s = run.settings();
    std::vector<RunFile> files = {
        {"REPFIL", "report file", s.REPFIL, s.REPFIL},
        {"OUTFIL", "kriged output file", s.OUTFIL, s.OUTFIL},
        // Written whenever the run turns out to use a local variogram, which
        // the data count may decide later.
        {"PARFIL", "parameter file", parameterFileName(s), parameterFileName(s)},
        {"", "summary file", std::string(kSummaryFileName), fs::path(kSummaryFileName)},
    };
    // Saved at the end when the run draws plots. First in the list, so a
    // clash with any file of the run is laid to the picture's name.
    const std::string picture = run.session.plotPicturePath();
    if (!picture.empty() && drawsPlots(run.switches))
        files.insert(files.begin(), {"KESTRO_PLOT_PNG", "plot picture", picture, picture});
    return files;
}

std::vector<RunFile> readFiles(const RunContext& run) {
    const Settings& s = run.settings();
    std::vector<RunFile> files;
    if (!run.pointerFile.empty())
        files.push_back({"", "pointer file", run.pointerFile.string(), run.startDirectory / run.pointerFile});
    files.push_back({"", "control file", run.controlFile.string(), run.startDirectory / run.controlFile});
    files.push_back({"DATFIL", "data file", s.DATFIL, s.DATFIL});
    if (run.switches.gridFile) files.push_back({"GRIDFILE", "grid file", s.GRIDFILE, s.GRIDFILE});
    files.push_back({"", "model description file", std::string(kModelDescriptionFileName),
                     fs::path(kModelDescriptionFileName)});
    return files;
}

std::vector<fs::path> pathsOf(const std::vector<RunFile>& files) {
    std::vector<fs::path> paths;
    for (const RunFile& file : files) paths.push_back(file.path);
    return paths;
}

std::string clashMessage(const RunFile& written, const RunFile& other) {
    if (written.key.empty())
        return described(other) + " is " + described(written) +
               ", which the run writes in the output directory; give the " + other.noun + " another name";
    const std::string verb =
        written.name == other.name ? " names " : " (" + written.name + ") is the same file as ";
    return written.key + verb + described(other) + "; choose another " + written.noun + " name";
}

std::string targetMessage(const RunFile& written, files::TargetKind kind) {
    const std::string what = std::string(files::targetKindText(kind));
    if (written.key.empty())
        return written.name + " in the output directory is " + what +
               ", not a file; remove it or choose another OUTDIR";
    return written.key + " names " + written.name + ", which is " + what + ", not a file; choose another " +
           written.noun + " name";
}

std::string emptyNameMessage(const RunFile& written) {
    return written.key + " is empty: the control file names no " + written.noun + "; set " + written.key +
           " to a file name";
}

// A file the user may not write is never replaced, though the folder would let
// a new file be renamed over it.
std::string writeProtectedMessage(const RunFile& written) {
    if (written.key.empty())
        return written.name + " in the output directory is write-protected; make it writable or choose "
                              "another OUTDIR";
    return written.key + " names " + written.name + ", which is write-protected; make it writable or choose "
                                                     "another " + written.noun + " name";
}

}  // namespace

std::optional<std::string> outputFileProblem(const RunContext& run) {
    const std::vector<RunFile> written = writtenFiles(run);
    for (const RunFile& file : written)
        if (file.path.empty()) return emptyNameMessage(file);
    const std::vector<RunFile> read = readFiles(run);
    if (const auto clash = files::findFileClash(pathsOf(written), pathsOf(read)))
        return clashMessage(written[clash->written],
                            clash->otherWritten ? written[clash->other] : read[clash->other]);
    for (const RunFile& file : written) {
        const files::OutputTarget target = files::inspectOutputTarget(file.path);
        if (!files::isWritableTarget(target.kind)) return targetMessage(file, target.kind);
        if (target.kind != files::TargetKind::Absent && files::isWriteProtected(target.path))
            return writeProtectedMessage(file);
    }
    return std::nullopt;
}

Flow checkOutputFiles(RunContext& run) {
    if (auto message = outputFileProblem(run)) return settingStop(run, *message);
    return Flow::Continue;
}

}  // namespace kestro::engine
