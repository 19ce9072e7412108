#pragma once
// Folders shared by every user, as /tmp is (writable by all, with the sticky
// bit), and symbolic links that belong to another user, for tests of what a
// program follows there. Handing a link or folder to another user takes the
// superuser.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/testing/program_run.hpp"

namespace kestro::files::testing {

inline bool isSuperuser() { return ::geteuid() == 0; }

inline constexpr std::filesystem::perms kSharedFolderMode =
    std::filesystem::perms::all | std::filesystem::perms::sticky_bit;

// Makes `folder` (if need be), owned by `owner`, with `mode`; false when
// that cannot be done.
inline bool makeSharedFolder(const std::filesystem::path& folder, uid_t owner = ::geteuid(),
                             std::filesystem::perms mode = kSharedFolderMode) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || ::chown(folder.c_str(), owner, static_cast<gid_t>(-1)) != 0) return false;
    std::filesystem::permissions(folder, mode, error);
    return !error;
}

// A symbolic link at `link` to `target` that belongs to `owner` (lchown);
// false when it cannot be made.
inline bool makeLinkOwnedBy(const std::filesystem::path& target, const std::filesystem::path& link, uid_t owner) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    if (error) return false;
    return owner == ::geteuid() || ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

// Who owns a planted link and the folder it stands in, and the folder's mode.
struct LinkSetting {
    uid_t linkOwner;
    uid_t folderOwner;
    std::filesystem::perms folderMode;
};

// For a test's trace: "the link of uid 65534 in a folder of uid 0, mode 1777".
inline std::string linkSettingText(const LinkSetting& setting) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(setting.folderMode));
    return "the link of uid " + std::to_string(setting.linkOwner) + " in a folder of uid " +
           std::to_string(setting.folderOwner) + ", mode " + mode;
}

// Another user's (nobody's) link in a shared folder of ours: never followed.
inline LinkSetting foreignLinkSetting() { return {kNobody, ::geteuid(), kSharedFolderMode}; }

// Where the kernel's protected-symlinks rule follows a link: our own link in
// a shared folder, the link of the shared folder's owner, and another user's
// link in a folder without the sticky bit.
inline std::vector<LinkSetting> followedLinkSettings() {
    const uid_t user = ::geteuid();
    return {{user, user, kSharedFolderMode},
            {kNobody, kNobody, kSharedFolderMode},
            {kNobody, user, std::filesystem::perms::all}};
}

// A setting and whether the rule follows the link there.
struct LinkCase {
    LinkSetting setting;
    bool followed;
};

// Another user's link in a shared folder, which is refused, then every
// setting the rule follows.
inline std::vector<LinkCase> refusedThenFollowedLinks() {
    std::vector<LinkCase> cases = {{foreignLinkSetting(), false}};
    for (const LinkSetting& setting : followedLinkSettings()) cases.push_back({setting, true});
    return cases;
}

// Makes the folder of `link` as `setting` says and the link in it, to `target`.
inline bool plantLink(const std::filesystem::path& target, const std::filesystem::path& link,
                      const LinkSetting& setting) {
    return makeSharedFolder(link.parent_path(), setting.folderOwner, setting.folderMode) &&
           makeLinkOwnedBy(target, link, setting.linkOwner);
}

}  // namespace kestro::files::testing
