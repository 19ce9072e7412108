/*
 * Builds read failures for files that could not be opened and puts any failure into one sentence
 * for the user.
 */
#include "frontend/results/output/read_failure.hpp"

#include <system_error>

namespace kestro::frontend {

std::string ReadFailure::describe() const {
    const std::string name = file.string();
    const std::string at = line == 0 ? std::string() : " at line " + std::to_string(line);
    switch (fault) {
    case ReadFault::NoSuchFile:
        return "The file " + name + " does not exist.";
    case ReadFault::NotANumber:
        return "The file " + name + " holds something that is not a number" + at + ".";
    case ReadFault::EndOfFile:
        return "The file " + name + " ends early" + at + ".";
    case ReadFault::Unreadable:
        // Leaves the switch for the two sentences below, which depend on whether a reason is
        // known.
        break;
    }
    // A known reason replaces the line position, as the reason may already name the line itself.
    if (!reason.empty()) return "The file " + name + " cannot be read: " + reason + ".";
    return "The file " + name + " cannot be read" + at + ".";
}

ReadFailure cannotOpen(const std::filesystem::path& file) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    return {exists ? ReadFault::Unreadable : ReadFault::NoSuchFile, file, 0, {}};
}

ReadFailure notAFileFailure(const std::filesystem::path& file, std::string_view what) {
    return {ReadFault::Unreadable, file, 0, std::string(what) + ", not a file"};
}

}  // namespace kestro::frontend
