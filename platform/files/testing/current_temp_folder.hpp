#pragma once
// A fresh temporary folder per test, made the current directory for the
// test's length, so relative names are taken from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/files/testing/temp_folder.hpp"

namespace kestro::files::testing {

class FilesFolder : public ::testing::Test, protected kestro::files::testing::TempFolder {
protected:
    FilesFolder() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(path()); }
    // Leaves the folder before it is removed.
    ~FilesFolder() override {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }

private:
    std::filesystem::path m_previous;
};

}  // namespace kestro::files::testing
