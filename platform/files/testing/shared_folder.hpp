#pragma once
// Folders shared by every user, as /tmp is (writable by all, with the sticky
// bit), and symbolic links that belong to another user, for tests of what a
// program follows there. Handing a link or folder to another user takes the
// superuser.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kestro::files::testing {

inline bool isSuperuser() { return ::geteuid() == 0; }

// Makes `folder` (if need be) writable by all with the sticky bit, owned by
// `owner`; false when that cannot be done.
inline bool makeSharedFolder(const std::filesystem::path& folder, uid_t owner = ::geteuid()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    if (::chown(folder.c_str(), owner, static_cast<gid_t>(-1)) != 0) return false;
    return ::chmod(folder.c_str(), 01777) == 0;
}

// A symbolic link at `link` to `target` that belongs to `owner` (lchown);
// false when it cannot be made.
inline bool makeLinkOwnedBy(const std::filesystem::path& target, const std::filesystem::path& link, uid_t owner) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    if (error) return false;
    return owner == ::geteuid() || ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

}  // namespace kestro::files::testing
