#pragma once
// Helpers shared by the grid generator's tests: a scratch folder, files in
// it, and a grid file read back with the C library (not the program's reader).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gridfence_test {

using Node = std::pair<double, double>;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridfence-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    void write(const std::string& name, const std::string& contents) const {
        std::ofstream file(m_path / name, std::ios::binary);
        file << contents;
    }
    std::string read(const std::string& name) const {
        std::ifstream file(m_path / name, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }
    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// Every line of a grid file as two numbers; a line that is not exactly two
// numbers makes the result empty and sets `wellFormed` false.
inline std::vector<Node> parseGrid(const std::string& text, bool& wellFormed) {
    std::vector<Node> nodes;
    wellFormed = true;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const char* cursor = line.c_str();
        char* end = nullptr;
        const double x = std::strtod(cursor, &end);
        if (end == cursor) { wellFormed = false; return {}; }
        cursor = end;
        const double y = std::strtod(cursor, &end);
        if (end == cursor) { wellFormed = false; return {}; }
        for (cursor = end; *cursor == ' '; ++cursor) {}
        if (*cursor != '\0') { wellFormed = false; return {}; }
        nodes.emplace_back(x, y);
    }
    return nodes;
}

// A boundary file of `count` vertices on a circle, one "x y" per line.
inline std::string circleBoundary(int count) {
    std::ostringstream text;
    text.precision(17);
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / count;
        text << 50.0 + 40.0 * std::cos(angle) << ' ' << 50.0 + 40.0 * std::sin(angle) << '\n';
    }
    return text.str();
}

}  // namespace gridfence_test
