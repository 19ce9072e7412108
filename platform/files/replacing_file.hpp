#pragma once
// Writes a file whole or not at all: the text goes to a temporary file beside
// the final one, which a rename puts in place only when every byte is
// written, so a failed run never leaves a half-written file under the name.
// Only a regular file (or nothing) is replaced: a symbolic link is followed
// and its target replaced (the link stays), a hard link's other names keep
// the earlier file, a character device is written in place, and a folder,
// FIFO, block device or socket at the name is refused untouched, as is a
// file the user may not write. On a stop from outside (see TemporaryName)
// the temporary file is removed, or, for a file kept on a stop, ended with
// the line of the stop and put in place.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/output_target.hpp"
#include "platform/files/temporary_cleanup.hpp"

namespace kestro::files {

class ReplacingFile;

// What became of a set of files put in place together.
struct SetCommit {
    // The file that could not be written or put in place (its errorNumber()
    // tells why, unless the lock failed); nullptr when every file is in place.
    const ReplacingFile* failed = nullptr;
    // Earlier files left under the temporary name they were kept aside
    // under: ones that could not be put back, or not removed once the new
    // ones were in place. (Also a new file that could neither go back to its
    // temporary name nor be removed from the final one.)
    std::vector<std::filesystem::path> leftovers;
    // Not 0: a folder of the set (unlockedFolder) could not be locked, for
    // this reason, and nothing was replaced.
    int lockError = 0;
    std::filesystem::path unlockedFolder;

    bool committed() const { return failed == nullptr; }
};

// "the temporary file .a.part12-0 could not be removed", for the names of
// files a program leaves behind against its will; empty for none.
std::string leftoverText(const std::vector<std::filesystem::path>& names);

// "the folder out cannot be locked (Permission denied), so ...", for a
// commit that failed on its lock; empty otherwise.
std::string lockFailureText(const SetCommit& commit);

// Why a set could not be locked in `folder` (the system's error number), 0
// when it can: a program checks its output folders before it starts work.
int folderLockError(const std::filesystem::path& folder);

// Puts every file in place, or none: each is written out and checked first,
// the earlier files are kept aside under temporary names until every new one
// is in place, and any failure puts them back. The folders are locked
// meanwhile (flock, which needs the folder readable), so two programs putting
// sets in one folder never mix them: a set of two files or more in a folder
// that cannot be locked is not put in place (lockError). A stop from outside
// waits until the set is in place or back. Everything is made ready before
// stops are held back, so a failed allocation leaves the earlier set. After
// a failure the files stay open and uncommitted (more may be written to them).
SetCommit commitTogether(std::span<ReplacingFile* const> files);

class ReplacingFile {
public:
    enum class Status {
        Open,        // ready for writes
        Refused,         // something other than a file stands at the name (see kind())
        WriteProtected,  // a file the user may not write stands there
        NotCreated,      // the temporary file or the device could not be opened
    };
    // What a stop from outside does with the file being written.
    enum class OnStop {
        Removed,     // the earlier file stays
        PutInPlace,  // a report: its lines reach the file as they are written, and a stop adds its own
    };

    explicit ReplacingFile(const std::filesystem::path& name, OnStop onStop = OnStop::Removed);
    ~ReplacingFile();  // an uncommitted temporary file is removed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Status status() const { return m_status; }
    // Open for writes: neither committed nor discarded yet.
    bool isOpen() const { return m_file != nullptr; }
    // What stood at the name (links followed) when the file was opened.
    TargetKind kind() const { return m_target.kind; }

    void write(std::string_view text);

    // A write failed (the disk is full, the file too large, ...): the
    // commit will fail too. errorNumber() tells why.
    bool failed() const { return m_failed; }
    // The system's error number of the first failure (opening included), 0
    // while there is none.
    int errorNumber() const { return m_errorNumber; }

    // Puts the file in place (commitTogether with this file alone); false
    // when a write, the flush or the rename failed: the earlier file then
    // stays as it was and the temporary file is removed.
    bool commit();

    // Closes and removes the temporary file; the earlier file stays.
    void discard();
    // A temporary file that discard() could not remove, or nothing.
    const std::filesystem::path& leftover() const { return m_leftover; }

private:
    friend SetCommit commitTogether(std::span<ReplacingFile* const> files);

    void openTemporary(OnStop onStop);
    void fail(int errorNumber);
    // Every byte written out to the file, and the name still one a file may
    // be put at; false, with the reason kept, when not.
    bool finishWriting();
    // The temporary file is now the file at the name.
    void markInPlace();

    OutputTarget m_target;
    Status m_status = Status::NotCreated;
    std::filesystem::path m_temporary;  // empty when writing in place
    std::unique_ptr<TemporaryName> m_cleanup;  // while m_temporary exists
    std::FILE* m_file = nullptr;
    bool m_keptOnStop = false;
    bool m_failed = false;
    int m_errorNumber = 0;
    std::filesystem::path m_leftover;
};

}  // namespace kestro::files
