#pragma once
// The files the front end reads: only files are opened (a named pipe would
// freeze the window until someone writes to it, a device may never end), and
// the words its windows use when a data file cannot be read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::frontend {

// What stands at `path` (links followed) when it is something other than a
// file: "a named pipe (FIFO)", "a folder", "a character device", ...
// Nothing for a file, and nothing when no file is there.
std::optional<std::string_view> notAFile(const std::filesystem::path& path);

// "The data file <name> is <what>, not a file; choose the data file itself."
std::string dataFileNotAFileText(std::string_view name, std::string_view what);

// "Error reading the data file <name>: <fault>." `fault` names the line
// (ItemReader::fault(), numeric::lineFaultText).
std::string dataFileFaultText(std::string_view name, std::string_view fault);

}  // namespace kestro::frontend
