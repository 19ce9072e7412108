#pragma once
// Writing a text file of the forms program whole or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::frontend {

// Writes `lines`, each ended by CR LF, to `path`. The text goes to a new file
// beside it first and replaces `path` only once it is complete, so a failed
// write leaves an earlier file as it was and no half-written one. As every
// program of Kestro writes its files: a link's target is replaced, a device
// written in place, and a folder or pipe at the name refused untouched.
// Returns a message naming the file when it cannot be written.
std::optional<std::string> writeLineFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace kestro::frontend
