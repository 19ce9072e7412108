#pragma once
// What stands at the name of a file a program reads. A file, or a device such
// as /dev/null, is read; anything else is refused before it is opened, with
// links followed: opening a named pipe would wait for a writer, a pipe cannot
// be read twice as the programs read their data, and a folder holds no lines.
#include <filesystem>
#include <optional>
#include <string_view>

namespace kestro::numeric {

enum class InputKind {
    Absent,    // nothing there (or nothing that can be looked at)
    Readable,  // a file or a character device
    Refused,   // anything else; `what` names it
};

struct InputFile {
    InputKind kind = InputKind::Absent;
    std::string_view what;  // for Refused: "a folder", "a named pipe (FIFO)", ...
};

InputFile inspectInputFile(const std::filesystem::path& name);

// As inspectInputFile, but a character device is refused too ("a character
// device"): a window that reads a terminal waits for typing, and one that
// reads /dev/zero never meets the end. The front end reads only files.
InputFile inspectRegularFile(const std::filesystem::path& name);

}  // namespace kestro::numeric
