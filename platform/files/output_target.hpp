#pragma once
// What stands at the name of a file a program is about to write, with
// symbolic links followed: only a regular file (or nothing) may be replaced,
// a character device is written in place, and nothing else is touched. A
// link is followed only where the system's protected-symlinks rule would
// follow it, so another user's link in a shared folder such as /tmp never
// redirects a program's output.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestro::files {

enum class TargetKind {
    Absent,           // nothing yet: the file is created
    RegularFile,
    CharacterDevice,  // written in place, never replaced
    BlockDevice,
    Fifo,
    Folder,
    Socket,
    LinkLoop,         // symbolic links that never reach a file
    ForeignLink,      // another user's link in a sticky folder writable by all: not followed
};

struct OutputTarget {
    TargetKind kind = TargetKind::Absent;
    // The name with every symbolic link followed, in its folders too: where
    // the file is written. For ForeignLink, the link's own path.
    std::filesystem::path path;
    // ForeignLink: the link stands among the folders of the name, not at its end.
    bool linkIsAFolder = false;
};

// Follows the links of `name` (relative to the current directory), in its
// folders and at its end, and tells what is at the end. A link in a sticky
// folder that every user may write is followed only when it belongs to the
// effective user or to the folder's owner; otherwise the result is
// ForeignLink, with the link's own path. Also for a folder (OUTDIR): its
// kind is then Folder.
OutputTarget inspectOutputTarget(const std::filesystem::path& name);

// For a message about a ForeignLink among the folders of a name: "its folder
// is reached through /tmp/shared/out, another user's symbolic link in a
// shared folder (sticky, writable by all)".
std::string foreignFolderLinkText(const OutputTarget& target);

// The kind of what a status's mode (st_mode) describes; never a link.
TargetKind kindOfMode(unsigned mode);

// True for what a program may write: nothing, a regular file or a character
// device.
bool isWritableTarget(TargetKind kind);

// True when a file stands at `path` that the user may not write (by the
// effective user's rights, so the superuser may write them all). Such a file
// is never replaced: a rename would get round its protection.
bool isWriteProtected(const std::filesystem::path& path);

// What the kind is called in a message: "a folder", "a named pipe (FIFO)", ...
std::string_view targetKindText(TargetKind kind);

}  // namespace kestro::files
