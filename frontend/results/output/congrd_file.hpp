#pragma once
// "congrd.kpx": what the outside grid converter is told to convert.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::frontend {

inline constexpr const char* kCongrdFileName = "congrd.kpx";

enum class GridFormat { Surfer = 1, ArcAscii = 2 };

struct GridConversion {
    std::string outputDirectory;
    std::string krigedFile;
    std::string krigedGridFile;
    std::string deviationGridFile;
    GridFormat format = GridFormat::ArcAscii;
};

// Five lines: the four names exactly as typed, then the format code as a
// number text (" 2 ").
std::vector<std::string> congrdLines(const GridConversion& conversion);

// Writes "congrd.kpx" in `folder` (CR LF line ends, whole or not at all);
// the message naming the file when it cannot.
std::optional<std::string> writeCongrdFile(const std::filesystem::path& folder, const GridConversion& conversion);

}  // namespace kestro::frontend
