// The room an output may take: the file system that will hold a name (links
// followed, as the file is written where they lead), and sizes in messages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/free_space.hpp"
#include "platform/files/testing/current_temp_folder.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using FreeSpaceTest = testing::FilesFolder;

dev_t deviceOf(const fs::path& folder) {
    struct stat status {};
    EXPECT_EQ(::stat(folder.c_str(), &status), 0) << folder;
    return status.st_dev;
}

TEST_F(FreeSpaceTest, TheFileSystemIsThatOfTheFolderTheFileIsWrittenIn) {
    fs::create_directory("sub");
    write("existing.txt", "1\n");
    // /dev/shm is a memory file system of its own on Linux.
    const bool otherSystem = fs::is_directory("/dev/shm") && deviceOf("/dev/shm") != deviceOf(path());
    if (otherSystem) fs::create_symlink("/dev/shm/kestro_free_space_test.txt", "elsewhere.txt");

    const auto here = fileSystemFor("existing.txt");
    ASSERT_TRUE(here.has_value());
    EXPECT_EQ(*here, deviceOf(path()));
    EXPECT_EQ(fileSystemFor("not_yet_written.txt"), here);  // a new file: its folder's
    EXPECT_EQ(fileSystemFor("sub/new.txt"), here);
    EXPECT_EQ(fileSystemFor(path() / "existing.txt"), here);
    EXPECT_EQ(fileSystemFor("no_such_folder/new.txt"), std::nullopt);
    if (otherSystem) {
        EXPECT_EQ(fileSystemFor("elsewhere.txt"), deviceOf("/dev/shm"));  // where the link leads
    }

    EXPECT_TRUE(freeSpaceFor("not_yet_written.txt").has_value());
    EXPECT_EQ(freeSpaceFor("/dev/null"), std::nullopt);  // a device holds no file to fill
}

TEST(SizeText, UnitsOfAThousandWithOneDecimalBelowTen) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0 bytes"},  {800.0, "800 bytes"}, {999.4, "999 bytes"}, {1000.0, "1.0 kB"},
        {9949.0, "9.9 kB"}, {9950.0, "10 kB"},    {12345.0, "12 kB"},   {350e6, "350 MB"},
        {1.25e9, "1.3 GB"}, {2.5e15, "2.5 PB"},   {3e18, "3000 PB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(sizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace kestro::files
