/*
 * Gives each test that derives from the fixture its own folder under the system's temporary
 * directory, with write and read working in binary mode so that line ends stay as given.
 */
#pragma once
// A fresh folder per test for result files, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace kestro::frontend::test_support {

class ResultFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("kestro_results_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        // A folder left by an earlier run with the same process number would otherwise bring old
        // files into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Selects the overload that does not throw, so a failed removal cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
};

}  // namespace kestro::frontend::test_support
