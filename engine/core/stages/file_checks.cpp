#include "engine/core/stages/file_checks.hpp"

#include <cerrno>
#include <vector>

#include "engine/core/output/output_records.hpp"
#include "engine/core/stages/graphics_window.hpp"
#include "platform/files/file_identity.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/regular_input.hpp"
#include "platform/files/replacing_file.hpp"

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

std::string targetMessage(const RunFile& written, const files::OutputTarget& target) {
    if (target.kind == files::TargetKind::ForeignLink && target.linkIsAFolder) {
        const std::string where = files::foreignFolderLinkText(target);
        if (written.key.empty())
            return written.name + " in the output directory: " + where + "; choose another OUTDIR";
        return written.key + " names " + written.name + ", but " + where + "; choose another " + written.noun +
               " name";
    }
    const std::string what = std::string(files::targetKindText(target.kind));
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

// "model.kpx" is read when it is there: only as a file.
std::optional<std::string> modelDescriptionProblem() {
    const files::RegularInput description{fs::path(kModelDescriptionFileName)};
    if (description.status() != files::RegularInput::Status::Refused) return std::nullopt;
    return std::string(kModelDescriptionFileName) + " in the output directory is " + description.refusedText() +
           ", not a file; remove it or choose another OUTDIR";
}

// The set goes into place under a lock on each of its folders, which needs
// the folder readable: without it another run could mix its files in, so a
// folder that cannot be locked stops the run before any work.
std::optional<std::string> lockProblem(const std::vector<RunFile>& written) {
    for (const RunFile& file : written) {
        if (file.key == "KESTRO_PLOT_PNG") continue;  // saved on its own, not with the set
        const fs::path folder = files::inspectOutputTarget(file.path).path.parent_path();
        // A folder that is not there is named when the file cannot be
        // created, and a lack of descriptors or memory when the lock is taken.
        const int error = files::folderLockError(folder);
        if (error != EACCES && error != EPERM) continue;
        const std::string named = folder.empty() ? std::string("the output directory")
                                                 : "the folder " + folder.string() + " of " + described(file);
        return named + " cannot be locked (" + files::systemErrorText(error) +
               "), so another run could mix its files with this run's; give yourself read permission on it" +
               (file.key.empty() || folder.empty() ? std::string(" or choose another OUTDIR")
                                                   : " or choose another " + file.noun + " name");
    }
    return std::nullopt;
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
        if (!files::isWritableTarget(target.kind)) return targetMessage(file, target);
        if (target.kind != files::TargetKind::Absent && files::isWriteProtected(target.path))
            return writeProtectedMessage(file);
    }
    if (auto problem = modelDescriptionProblem()) return problem;
    return lockProblem(written);
}

Flow checkOutputFiles(RunContext& run) {
    if (auto message = outputFileProblem(run)) return settingStop(run, *message);
    return Flow::Continue;
}

}  // namespace kestro::engine
