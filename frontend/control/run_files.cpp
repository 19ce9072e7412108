/*
 * Writes a run's control file and then the pointer file made from its name, giving back the first
 * error, or nothing when both are written.
 */
#include "control/run_files.hpp"

#include "control/control_file_text.hpp"
#include "text/line_file.hpp"

namespace kestro::frontend {

std::optional<std::string> writeRunFiles(const std::filesystem::path& folder, const KrigingSettings& settings,
                                         const ControlValues& values) {
    // An absolute Infile replaces folder here, as the path operator does.
    const std::filesystem::path controlFile = folder / std::filesystem::path(settings.Infile);
    if (auto error = writeLineFile(controlFile, controlFileLines(settings, values))) return error;
    return writeLineFile(folder / kPointerFileName, {pointerFileLine(settings.Infile)});
}

}  // namespace kestro::frontend
