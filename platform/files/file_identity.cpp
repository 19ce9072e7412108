/*
 * Decides whether names lead to one file by turning each into an identity and comparing identities
 * instead of spellings. An existing file is known by device and inode, a missing one by its
 * resolved path. The clash search builds all identities first, then compares them pair by pair.
 */
#include "platform/files/file_identity.hpp"

#include <sys/stat.h>

#include <system_error>

#include "platform/files/output_target.hpp"

namespace kestro::files {

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists) return false;
    // Two hard links to one file compare equal here, though their paths differ; path stays empty
    // for an existing file.
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

FileIdentity identifyFile(const std::filesystem::path& name) {
    FileIdentity identity;
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0) {
        identity.exists = true;
        identity.characterDevice = S_ISCHR(status.st_mode);
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
        return identity;
    }
    // A dangling link creates the file it points to.
    const std::filesystem::path target = inspectOutputTarget(name).path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(target, error);
    identity.path = std::filesystem::weakly_canonical(absolute, error);
    // The fallback tidies "." and ".." by text alone, without looking at links on disk.
    if (error) identity.path = absolute.lexically_normal();
    return identity;
}

bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    if (first.empty() || second.empty()) return false;
    return identifyFile(first) == identifyFile(second);
}

std::optional<FileClash> findFileClash(const std::vector<std::filesystem::path>& written,
                                       const std::vector<std::filesystem::path>& read) {
    auto identities = [](const std::vector<std::filesystem::path>& names) {
        std::vector<std::optional<FileIdentity>> result;
        for (const auto& name : names) {
            std::optional<FileIdentity> identity;
            if (!name.empty()) identity = identifyFile(name);
            if (identity && identity->characterDevice) identity.reset();
            // Skipped names still take an empty slot, so positions here match the caller's lists
            // and can be returned in FileClash.
            result.push_back(identity);
        }
        return result;
    };
    const auto writtenIds = identities(written);
    const auto readIds = identities(read);
    for (std::size_t i = 0; i < writtenIds.size(); ++i) {
        if (!writtenIds[i]) continue;
        for (std::size_t j = 0; j < readIds.size(); ++j)
            if (readIds[j] && *readIds[j] == *writtenIds[i]) return FileClash{i, false, j};
        // Starting at i + 1 tests each pair once and never a file against itself. With written a,
        // b, a and no reads, the result is {0, true, 2}.
        for (std::size_t k = i + 1; k < writtenIds.size(); ++k)
            if (writtenIds[k] && *writtenIds[k] == *writtenIds[i]) return FileClash{i, true, k};
    }
    return std::nullopt;
}

}  // namespace kestro::files
