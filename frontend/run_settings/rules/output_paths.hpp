#pragma once
// Paths as the main window's file list and output chooser put them together
// and take them apart ("/" separates folders).
#include <filesystem>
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

// The folder the kriging program works in when started from `programFolder`:
// the output folder (relative to the program folder unless it carries its
// own), or the program folder itself when the output folder is empty or no
// folder, as the program then stays where it started.
std::filesystem::path engineWorkingFolder(const std::filesystem::path& programFolder, std::string_view outdir);

}  // namespace kestro::frontend
