#pragma once
// Paths as the main window's file list and output chooser put them together
// and take them apart ("/" separates folders).
#include <optional>
#include <string>
#include <string_view>

namespace kestro::frontend {

// The folder, a "/" unless the folder already ends with one, and the name.
std::string joinFolderAndName(std::string_view folder, std::string_view name);

struct FolderAndName {
    std::string folder;
    std::string name;
};

// A chosen output file split at its last "/": the folder without a final
// "/" (the root stays "/"), and the name. Nothing for a name without a folder.
std::optional<FolderAndName> splitAtLastSlash(std::string_view path);

}  // namespace kestro::frontend
