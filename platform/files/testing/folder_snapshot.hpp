#pragma once
// What a folder holds, for tests that check that a run left its files alone.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/testing/non_regular_files.hpp"

namespace kestro::files::testing {

// Every regular file in the folder and below (not through links), by its
// path relative to the folder, with its bytes.
inline std::map<std::string, std::string> regularFilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files[std::filesystem::relative(entry.path(), folder).string()] = fileBytes(entry.path());
    }
    return files;
}

// The names of the files added, removed or changed between two snapshots:
// what a test reports, rather than the bytes of files that may be large.
inline std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end() || now->second != bytes) changed.push_back(name);
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) changed.push_back(name);
    return changed;
}

}  // namespace kestro::files::testing
