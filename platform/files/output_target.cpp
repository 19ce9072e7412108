#include "platform/files/output_target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kestro::files {

namespace {

// As many links as the system itself follows before it reports a loop.
constexpr int kMostLinkHops = 40;

TargetKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return TargetKind::RegularFile;
    if (S_ISCHR(mode)) return TargetKind::CharacterDevice;
    if (S_ISBLK(mode)) return TargetKind::BlockDevice;
    if (S_ISFIFO(mode)) return TargetKind::Fifo;
    if (S_ISDIR(mode)) return TargetKind::Folder;
    return TargetKind::Socket;
}

// The kernel's protected-symlinks rule: in a sticky folder every user may
// write (such as /tmp), anyone may plant a link under a name another user's
// program is about to write. Such a link is followed only when it belongs to
// the user or to the folder's owner, whatever the system's own setting.
bool mayFollowLink(const std::filesystem::path& link, const struct stat& linkStatus) {
    if (linkStatus.st_uid == ::geteuid()) return true;
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    struct stat folderStatus {};
    // Only a race gets here (the link was just looked at through the folder):
    // the write then meets the same failure.
    if (::stat(folder.c_str(), &folderStatus) != 0) return true;
    const bool shared = (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & S_IWOTH) != 0;
    return !shared || folderStatus.st_uid == linkStatus.st_uid;
}

}  // namespace

OutputTarget inspectOutputTarget(const std::filesystem::path& name) {
    std::filesystem::path current = name;
    for (int hop = 0; hop <= kMostLinkHops; ++hop) {
        struct stat status {};
        // A name that cannot be looked at (no such folder, no permission) is
        // left for the open to report.
        if (::lstat(current.c_str(), &status) != 0) return {TargetKind::Absent, current};
        if (!S_ISLNK(status.st_mode)) return {kindOf(status.st_mode), current};
        if (!mayFollowLink(current, status)) return {TargetKind::ForeignLink, current};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) return {TargetKind::Absent, current};
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return {TargetKind::LinkLoop, name};
}

bool isWritableTarget(TargetKind kind) {
    return kind == TargetKind::Absent || kind == TargetKind::RegularFile ||
           kind == TargetKind::CharacterDevice;
}

bool isWriteProtected(const std::filesystem::path& path) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

std::string_view targetKindText(TargetKind kind) {
    switch (kind) {
    case TargetKind::Absent: return "no file";
    case TargetKind::RegularFile: return "a file";
    case TargetKind::CharacterDevice: return "a character device";
    case TargetKind::BlockDevice: return "a block device";
    case TargetKind::Fifo: return "a named pipe (FIFO)";
    case TargetKind::Folder: return "a folder";
    case TargetKind::Socket: return "a socket";
    case TargetKind::LinkLoop: return "a loop of symbolic links";
    case TargetKind::ForeignLink: return "another user's symbolic link in a shared folder (sticky, writable by all)";
    }
    return "an unknown kind of file";
}

}  // namespace kestro::files
