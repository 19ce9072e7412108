#pragma once
// Why a result file (the kriged output file, "out.kov") could not be read:
// the file, the line and the fault, in words a user can act on.
#include <cstddef>
#include <filesystem>
#include <string>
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

    int number() const { return static_cast<int>(fault); }
    // One sentence naming the file and, where it helps, the line.
    std::string describe() const;
};

// What a reader gives: the value read, or why there is none.
template <class Value>
using ReadOutcome = std::variant<Value, ReadFailure>;

// The failure of a file that cannot be opened for reading: missing, a
// folder, or not readable.
ReadFailure cannotOpen(const std::filesystem::path& file);

}  // namespace kestro::frontend
