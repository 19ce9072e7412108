#pragma once
// A fresh temporary folder per test, made the current directory for the
// test's length, so relative names are taken from it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestro::files::testing {

class FilesFolder : public ::testing::Test {
protected:
    FilesFolder() : m_previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestro-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
        std::filesystem::current_path(m_path);
    }
    ~FilesFolder() override {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }
    static void write(const std::filesystem::path& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

}  // namespace kestro::files::testing
