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

}  // namespace

OutputTarget inspectOutputTarget(const std::filesystem::path& name) {
    std::filesystem::path current = name;
    for (int hop = 0; hop <= kMostLinkHops; ++hop) {
        struct stat status {};
        // A name that cannot be looked at (no such folder, no permission) is
        // left for the open to report.
        if (::lstat(current.c_str(), &status) != 0) return {TargetKind::Absent, current};
        if (!S_ISLNK(status.st_mode)) return {kindOf(status.st_mode), current};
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
    }
    return "an unknown kind of file";
}

}  // namespace kestro::files
