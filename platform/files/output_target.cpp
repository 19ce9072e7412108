#include "platform/files/output_target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace kestro::files {

namespace {

// As many links as the system itself follows before it reports a loop.
constexpr int kMostLinkHops = 40;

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
    namespace fs = std::filesystem;
    if (name.empty()) return {TargetKind::Absent, name};
    // The components still to walk, the next one last; `current` has no link
    // in it, so ".." is taken from it as written.
    std::vector<fs::path> rest;
    const auto push = [&rest](const fs::path& path) {
        for (auto part = path.end(); part != path.begin();) rest.push_back(*--part);
    };
    push(name.relative_path());
    fs::path current = name.root_path();
    // Where a name not there yet would be created: `at` and the rest.
    const auto below = [&rest](fs::path at) {
        for (auto part = rest.rbegin(); part != rest.rend(); ++part)
            if (!part->empty()) at /= *part;
        return at;
    };
    int hops = 0;
    while (!rest.empty()) {
        const fs::path part = rest.back();
        rest.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (current.empty() || current.filename() == "..") current /= "..";
            else if (current != current.root_path()) current = current.parent_path();
            continue;
        }
        const fs::path candidate = current / part;
        struct stat status {};
        // A name that cannot be looked at (no such folder, no permission) is
        // left for the open to report.
        if (::lstat(candidate.c_str(), &status) != 0) return {TargetKind::Absent, below(candidate)};
        if (!S_ISLNK(status.st_mode)) {
            current = candidate;
            continue;
        }
        if (!mayFollowLink(candidate, status)) return {TargetKind::ForeignLink, candidate, !rest.empty()};
        if (++hops > kMostLinkHops) return {TargetKind::LinkLoop, name};
        std::error_code error;
        const fs::path target = fs::read_symlink(candidate, error);
        if (error) return {TargetKind::Absent, below(candidate)};
        if (target.is_absolute()) current = target.root_path();
        push(target.relative_path());
    }
    if (current.empty()) current = ".";
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) return {TargetKind::Absent, current};
    return {kindOfMode(status.st_mode), current};
}

std::string foreignFolderLinkText(const OutputTarget& target) {
    return "its folder is reached through " + target.path.string() + ", " +
           std::string(targetKindText(TargetKind::ForeignLink));
}

TargetKind kindOfMode(unsigned mode) {
    if (S_ISREG(mode)) return TargetKind::RegularFile;
    if (S_ISCHR(mode)) return TargetKind::CharacterDevice;
    if (S_ISBLK(mode)) return TargetKind::BlockDevice;
    if (S_ISFIFO(mode)) return TargetKind::Fifo;
    if (S_ISDIR(mode)) return TargetKind::Folder;
    return TargetKind::Socket;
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
