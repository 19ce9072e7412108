/*
 * Turns the answer of numeric::inspectRegularFile into a phrase for what stands at a path, and
 * sets such a phrase, or a reading fault, into the sentence a window shows.
 */
#include "frontend/common/text/input_files.hpp"

#include "platform/numeric/input_file.hpp"

namespace kestro::frontend {

std::optional<std::string_view> notAFile(const std::filesystem::path& path) {
    const numeric::InputFile input = numeric::inspectRegularFile(path);
    // Any kind but Refused gives nothing, which does not promise that opening will work.
    if (input.kind != numeric::InputKind::Refused) return std::nullopt;
    return input.what;
}

std::string dataFileNotAFileText(std::string_view name, std::string_view what) {
    return "The data file " + std::string(name) + " is " + std::string(what) +
           ", not a file; choose the data file itself.";
}

std::string dataFileFaultText(std::string_view name, std::string_view fault) {
    return "Error reading the data file " + std::string(name) + ": " + std::string(fault) + ".";
}

}  // namespace kestro::frontend
