#pragma once
// Why a result file (the kriged output file, "out.kov") could not be read:
// the file, the line and the fault, in words a user can act on.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace kestro::frontend {

// Each fault keeps the number the program's messages have always shown
// after "Error occured # ".
enum class ReadFault {
    NoSuchFile = 53,
    NotANumber = 13,
    EndOfFile = 62,
    Unreadable = 75,
};

struct ReadFailure {
    ReadFault fault = ReadFault::Unreadable;
    std::filesystem::path file;
    std::size_t line = 0;  // 0: the file as a whole
    // Unreadable: why, when it is known ("a named pipe (FIFO), not a file",
    // "line 3 is longer than 1048576 characters").
    std::string reason;

    int number() const { return static_cast<int>(fault); }
    // One sentence naming the file and, where it helps, the line.
    std::string describe() const;
};

// What a reader gives: the value read, or why there is none.
template <class Value>
using ReadOutcome = std::variant<Value, ReadFailure>;

// The failure of a file that cannot be opened for reading: missing, or not
// readable.
ReadFailure cannotOpen(const std::filesystem::path& file);

// A file that is not to be opened at all: a named pipe, a folder, a device
// (`what` says which).
ReadFailure notAFileFailure(const std::filesystem::path& file, std::string_view what);

}  // namespace kestro::frontend
