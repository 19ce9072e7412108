#include "frontend/run_settings/rules/run_files.hpp"

#include <vector>

#include "frontend/common/text/line_file.hpp"
#include "frontend/run_settings/rules/control_file_text.hpp"
#include "frontend/run_settings/rules/output_paths.hpp"
#include "platform/files/file_identity.hpp"

namespace kestro::frontend {

namespace {

namespace fs = std::filesystem;

struct ReadFile {
    fs::path path;
    std::string what;
};

// The files the engine reads where it finds them: the data file from its
// working folder; the grid file from the program folder, where its existence
// is tested, and from the working folder, where it is opened.
std::vector<ReadFile> engineInputs(const fs::path& folder, const KrigingSettings& s) {
    const fs::path working = engineWorkingFolder(folder, s.Outdir);
    std::vector<ReadFile> inputs;
    if (!s.DatFile.empty()) inputs.push_back({working / fs::path(s.DatFile), "the data file"});
    if (!s.gridfile.empty()) {
        inputs.push_back({folder / fs::path(s.gridfile), "the grid file"});
        inputs.push_back({working / fs::path(s.gridfile), "the grid file"});
    }
    inputs.push_back({folder / kPointerFileName, "the pointer file " + std::string(kPointerFileName)});
    return inputs;
}

std::optional<std::string> overwrittenInput(const fs::path& folder, const KrigingSettings& s) {
    const fs::path controlFile = folder / fs::path(s.Infile);
    for (const ReadFile& input : engineInputs(folder, s))
        if (files::sameFile(controlFile, input.path))
            return "Error, the Control File " + s.Infile + " is " + input.what +
                   "; choose another name for the control file";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeRunFiles(const fs::path& folder, const KrigingSettings& settings,
                                         const ControlValues& values) {
    if (auto clash = overwrittenInput(folder, settings)) return clash;
    const fs::path controlFile = folder / fs::path(settings.Infile);
    if (auto error = writeLineFile(controlFile, controlFileLines(settings, values))) return error;
    return writeLineFile(folder / kPointerFileName, {pointerFileLine(settings.Infile)});
}

}  // namespace kestro::frontend
