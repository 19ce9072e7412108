#include "frontend/run_settings/rules/output_paths.hpp"

namespace kestro::frontend {

std::string joinFolderAndName(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

std::optional<FolderAndName> splitAtLastSlash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // A file in the root keeps the root as its folder: an empty folder
    // would send the engine's output to whatever directory it starts in.
    std::string folder(path.substr(0, slash));
    if (folder.empty()) folder = "/";
    return FolderAndName{folder, std::string(path.substr(slash + 1))};
}

std::filesystem::path engineWorkingFolder(const std::filesystem::path& programFolder, std::string_view outdir) {
    if (outdir.empty()) return programFolder;
    const std::filesystem::path output = programFolder / std::filesystem::path(outdir);
    std::error_code error;
    return std::filesystem::is_directory(output, error) ? output : programFolder;
}

}  // namespace kestro::frontend
