/*
 * Gives tests a private directory to write input files into and read results back from, plus two
 * helpers that split the text read into lines and numbers.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kestro::pairstat::testing {

class TestFolder {
public:
    TestFolder() {
        // Null outside a running test, so construct this in a test body or fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device seedSource;
        // The random suffix separates same-named tests from different suites or parallel runs.
        m_path = std::filesystem::temp_directory_path() /
                 (std::string("pairstat_") + info->name() + "_" + std::to_string(seedSource()));
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy's destructor would delete the folder while the other still uses it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the semicolon, flushing the text before any reader opens
        // the file.
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_path / name); }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "", "b": no extra line after the last newline.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers of a free-format line.
inline std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream in(line);
    // Stops at the first non-number: "1 2.5 x 3" gives 1 and 2.5.
    for (double value; in >> value;) numbers.push_back(value);
    return numbers;
}

}  // namespace kestro::pairstat::testing
