#pragma once
// A fresh temporary folder per test, and small file helpers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/testing/temp_folder.hpp"

namespace kestro::engine::testing {

// Keeps the current directory and restores it at the end of the test.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : m_saved(std::filesystem::current_path()) {}
    ~CurrentDirectoryGuard() {
        std::error_code error;
        std::filesystem::current_path(m_saved, error);
    }

private:
    std::filesystem::path m_saved;
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last line a window received, for a failure message; says so when it
// received none.
inline std::string lastLine(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string("(no line written)") : lines.back();
}

}  // namespace kestro::engine::testing
