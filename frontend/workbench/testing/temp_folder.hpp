/*
 * Gives a test a directory of its own below the system's temporary one. The constructor creates
 * it, the helpers resolve names against it, and the destructor deletes it with its contents.
 */
#pragma once
// A fresh folder per test, removed afterwards, with small helpers to write
// and read its files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace kestro::workbench::test_support {

class TempFolder {
public:
    TempFolder() {
        // The test info is null outside a running test, so construct the object within one. The
        // random number separates runs of the same test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device seedSource;
        m_path = std::filesystem::temp_directory_path() /
                 (std::string("workbench_") + info->name() + "_" + std::to_string(seedSource()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have withdrawn permissions on the folder; without giving them back the
        // removal could fail. The error code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the same folder a second time, while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_path / name); }

    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return.
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace kestro::workbench::test_support
