#pragma once
// One line of a text input, never longer than a limit: a file without line
// ends (a device that never ends, a binary file) stops with a fault instead of
// filling the memory, and a read error is told apart from the end of the input.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace kestro::numeric {

// The longest line any reader of the programs takes, line end excluded. The
// longest line a user writes on purpose is a data record of 300 numbers of up
// to 25 characters each (7,500 characters) or a control-file line with a
// 200-character name; this is more than a hundred times that, and still
// little memory.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

enum class LineRead {
    Line,     // a line was read (possibly empty)
    End,      // the input ended before a line started
    TooLong,  // the line goes on past the limit; nothing more should be read
    Failed,   // the input could not be read (an I/O error, or no memory for the line)
};

struct BoundedLine {
    LineRead result = LineRead::End;
    std::string reason;  // for Failed: what the system said
};

// Reads up to the next line feed (dropped; a carriage return before it is
// kept) into `line`. At most `limit` characters are stored.
BoundedLine readBoundedLine(std::istream& in, std::string& line, std::size_t limit = kLongestLine);

// The UTF-8 byte-order mark that some editors write at the start of a text
// file. It is no part of the text: the readers drop it from a first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline void dropByteOrderMark(std::string& firstLine) {
    if (firstLine.starts_with(kByteOrderMark)) firstLine.erase(0, kByteOrderMark.size());
}

// A line that did not read (TooLong or Failed) in words, naming it: "line 3
// is longer than 1048576 characters", "line 3 cannot be read: <reason>"
// ("the file cannot be read: ..." when it failed at its first line).
std::string lineFaultText(long lineNumber, const BoundedLine& read);

}  // namespace kestro::numeric
