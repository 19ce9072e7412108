#pragma once
// Whether two file names lead to one file on disk, so that a program never
// writes one of its outputs over one of its inputs or over another output.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace kestro::files {

// Where a name leads: the device and inode of the file when it exists
// (symbolic links followed), otherwise the absolute path at which it would
// be created (links in its folders and dangling links followed, "." and
// ".." resolved).
struct FileIdentity {
    bool exists = false;
    bool characterDevice = false;  // written in place: it holds no bytes to lose
    dev_t device = 0;
    ino_t inode = 0;
    std::filesystem::path path;  // when it does not exist

    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

// Relative names are taken from the current directory.
FileIdentity identifyFile(const std::filesystem::path& name);

// True when both names lead to one file; an empty name leads nowhere.
bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// A written file that is also one of the files read, or another written file.
struct FileClash {
    std::size_t written = 0;     // index into the written names
    bool otherWritten = false;   // the other file is written too
    std::size_t other = 0;       // index into the read names, or into the written ones
};

// Compares every written name with every read name and with every other
// written name; the first clash in that order, if any. Empty names are
// skipped, and so is a character device (such as /dev/null), which several
// names may share without harm.
std::optional<FileClash> findFileClash(const std::vector<std::filesystem::path>& written,
                                       const std::vector<std::filesystem::path>& read);

}  // namespace kestro::files
