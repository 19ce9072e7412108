#pragma once
// A file a program reads that must be a file and nothing else (the engine's
// model description, pairstat's data): opened only when a regular file stands
// at the name, with every link on the way followed by the rule an output's
// name follows (another user's link in a shared folder is refused), and
// checked again once open, so that what is read is the file that was
// checked. A named pipe would hold the program for ever, a device such as
// /dev/urandom would never end, and a folder holds no lines.
#include <ext/stdio_filebuf.h>

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "platform/files/output_target.hpp"

namespace kestro::files {

class RegularInput {
public:
    enum class Status {
        Opened,     // stream() reads the file
        Absent,     // nothing at the name
        Refused,    // something other than a file: target() tells what
        NotOpened,  // a file that could not be opened: errorNumber() tells why
    };

    explicit RegularInput(const std::filesystem::path& name);
    RegularInput(const RegularInput&) = delete;
    RegularInput& operator=(const RegularInput&) = delete;

    Status status() const { return m_status; }
    // What stands at the name (links followed as far as they may be).
    const OutputTarget& target() const { return m_target; }
    int errorNumber() const { return m_errorNumber; }
    // For Refused: "a named pipe (FIFO)", "another user's symbolic link in a
    // shared folder (...)", or, for such a link among the folders, "in a
    // folder reached through ...".
    std::string refusedText() const;

    // The open file, read from its start; an empty stream unless Opened.
    std::istream& stream() { return m_stream; }

private:
    OutputTarget m_target;
    Status m_status = Status::Absent;
    int m_errorNumber = 0;
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_buffer;
    std::istream m_stream{nullptr};
};

}  // namespace kestro::files
