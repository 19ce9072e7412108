// Whether two names lead to one file: by device and inode when the file
// exists, by absolute path when it does not.
#include <gtest/gtest.h>

#include "platform/files/file_identity.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/non_regular_files.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using FileIdentityTest = testing::FilesFolder;

// Each row is one pair of names with the expected answer. Names that exist must be compared by
// what the file system reports, while missing names only have a path to compare once links are
// resolved.
TEST_F(FileIdentityTest, NamesOfOneFile) {
    write("data.txt", "1 2 3\n");
    fs::create_directory("sub");
    write("sub/other.txt", "4 5 6\n");
    // A hard link is no symbolic link, so resolving paths would still leave two different names.
    // Only an equal device and inode shows that they are one file.
    fs::create_hard_link("data.txt", "hard.txt");
    fs::create_symlink("data.txt", "link.txt");
    fs::create_symlink("sub", "sublink");
    fs::create_symlink("absent.txt", "dangling.txt");
    struct Case {
        const char* first;
        fs::path second;
        bool same;
    };
    // With "sub/new.txt" and "sublink/new.txt" the file is missing but its folder is not, so the
    // folder link has to be followed before the paths can match. The last row has two equal texts
    // and still expects false, so comparing strings is not enough.
    const Case cases[] = {
        {"data.txt", "data.txt", true},
        {"data.txt", "./data.txt", true},
        {"data.txt", "sub/../data.txt", true},
        {"data.txt", path() / "data.txt", true},
        {"data.txt", "hard.txt", true},             // another name of the same inode
        {"data.txt", "link.txt", true},             // a link leads to its target
        {"data.txt", "sub/other.txt", false},
        {"sub/other.txt", "sublink/other.txt", true},
        {"absent.txt", "./absent.txt", true},       // neither exists: the same path
        {"absent.txt", "sub/../absent.txt", true},
        {"absent.txt", "dangling.txt", true},       // writing the link creates absent.txt
        {"sub/new.txt", "sublink/new.txt", true},
        {"absent.txt", "other-absent.txt", false},
        {"absent.txt", "data.txt", false},
        {"data.txt", "", false},                    // an empty name leads nowhere
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second.string());
        EXPECT_EQ(sameFile(c.first, c.second), c.same);
        // The table lists a pair in one order only. Swapping it checks that the answer does not
        // depend on which side is missing, a link or empty.
        EXPECT_EQ(sameFile(c.second, c.first), c.same);
    }
}

TEST_F(FileIdentityTest, FirstClashOfAWrittenFile) {
    write("control.txt", "$kcf\n$end\n");
    write("data.txt", "1 2 3\n");
    fs::create_symlink("data.txt", "link.txt");
    struct Case {
        const char* name;
        std::vector<fs::path> written, read;
        std::optional<FileClash> clash;
    };
    // The expected clashes give positions in this list: 0 is the control file, 1 the data, 2 the
    // model. model.kpx is never created, so a clash with it is found by path.
    const std::vector<fs::path> inputs = {"control.txt", "data.txt", "model.kpx"};
    // FileClash{1, false, 0} reads: written[1] is the same file as read[0]. With true in the
    // middle, the last number counts in the written list instead. In "an input before another
    // output", written[0] meets written[2] and written[3] meets read[1]; the clash of the earliest
    // written name, {0, true, 2}, is expected.
    const Case cases[] = {
        {"all distinct", {"report.txt", "kriged.txt", "out.kov"}, inputs, std::nullopt},
        {"output over the control file", {"report.txt", "./control.txt"}, inputs, FileClash{1, false, 0}},
        {"output through a link over the data", {"link.txt"}, inputs, FileClash{0, false, 1}},
        {"output over an input that does not exist yet", {"model.kpx"}, inputs, FileClash{0, false, 2}},
        {"two outputs on one file", {"report.txt", "kriged.txt", "report.txt"}, inputs,
         FileClash{0, true, 2}},
        {"an input before another output", {"report.txt", "out.kov", "report.txt", "data.txt"}, inputs,
         FileClash{0, true, 2}},
        {"empty names skipped", {"", "report.txt", ""}, {"", "data.txt"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clash = findFileClash(c.written, c.read);
        // Must stay an ASSERT: it ends the test on a mismatch, so c.clash is known to hold a value
        // when it is dereferenced below.
        ASSERT_EQ(clash.has_value(), c.clash.has_value());
        if (!clash) continue;
        EXPECT_EQ(clash->written, c.clash->written);
        EXPECT_EQ(clash->otherWritten, c.clash->otherWritten);
        EXPECT_EQ(clash->other, c.clash->other);
    }
}

TEST_F(FileIdentityTest, ACharacterDeviceMayBeNamedTwice) {
    if (!testing::makeDeviceNode("null", testing::DeviceNode::Null)) GTEST_SKIP() << "cannot make device nodes here";
    fs::create_symlink("null", "discard");
    EXPECT_TRUE(sameFile("null", "discard"));
    // sameFile still calls the two names one file, so the exception for devices belongs to
    // findFileClash. The lists cover both sorts of clash: the device written twice, and written as
    // well as read.
    EXPECT_FALSE(findFileClash({"null", "discard"}, {"null"}).has_value());
}

}  // namespace
}  // namespace kestro::files
