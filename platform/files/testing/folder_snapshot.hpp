#pragma once
// What a folder holds, for tests that check that a run left its files alone.
#include <filesystem>
#include <map>
#include <string>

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

}  // namespace kestro::files::testing
