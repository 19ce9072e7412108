#pragma once
// Writes a file whole or not at all: the text goes to a temporary file beside
// the final one, which a rename puts in place only when every byte is
// written, so a failed run never leaves a half-written file under the name.
// Only a regular file (or nothing) is replaced: a symbolic link is followed
// and its target replaced (the link stays), a hard link's other names keep
// the earlier file, a character device is written in place, and a folder,
// FIFO, block device or socket at the name is refused untouched, as is a
// file the user may not write. The temporary file is removed on a signal
// that ends the program (see TemporaryName).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/files/output_target.hpp"
#include "platform/files/temporary_cleanup.hpp"

namespace kestro::files {

class ReplacingFile {
public:
    enum class Status {
        Open,        // ready for writes
        Refused,         // something other than a file stands at the name (see kind())
        WriteProtected,  // a file the user may not write stands there
        NotCreated,      // the temporary file or the device could not be opened
    };

    explicit ReplacingFile(const std::filesystem::path& name);
    ~ReplacingFile();  // an uncommitted temporary file is removed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::Open; }
    // What stood at the name (links followed) when the file was opened.
    TargetKind kind() const { return m_target.kind; }

    void write(std::string_view text);

    // A write failed (the disk is full, the file too large, ...): the
    // commit will fail too. errorNumber() tells why.
    bool failed() const { return m_failed; }
    // The system's error number of the first failure (opening included), 0
    // while there is none.
    int errorNumber() const { return m_errorNumber; }

    // Closes the file and puts it in place; false when a write, the close or
    // the rename failed (the earlier file then stays as it was).
    bool commit();

private:
    void openTemporary();
    void discard();

    OutputTarget m_target;
    Status m_status = Status::NotCreated;
    void fail();

    std::filesystem::path m_temporary;  // empty when writing in place
    std::unique_ptr<TemporaryName> m_cleanup;  // while m_temporary exists
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    int m_errorNumber = 0;
};

}  // namespace kestro::files
