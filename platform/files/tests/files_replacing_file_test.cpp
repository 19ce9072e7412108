// Replacing a file whole: what stands at the name decides whether it is
// replaced, written in place or left alone, and a failed write leaves the
// earlier file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files/output_target.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/non_regular_files.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using ReplacingFileTest = testing::FilesFolder;
using testing::fileBytes;

TEST_F(ReplacingFileTest, WhatStandsAtTheName) {
    write("file.txt", "old\n");
    fs::create_directory("folder");
    fs::create_symlink("file.txt", "link");
    fs::create_symlink("link", "link-to-link");
    // The link's folder exists and only the file is missing, so the answer is Absent together with
    // the path where the file would be created, not the name of the link.
    fs::create_symlink("folder/absent.txt", "dangling");
    // This target is absolute while the other links have relative ones. That is why rows going
    // through folder-link expect paths beginning with path(), and the others expect relative
    // paths.
    fs::create_symlink(path() / "folder", "folder-link");
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    testing::FifoWithReader fifo("pipe");
    ASSERT_TRUE(fifo.made());
    fs::create_symlink("pipe", "pipe-link");
    struct Case {
        const char* name;
        TargetKind kind;
        fs::path resolved;
    };
    // For "folder-link/../file.txt" the link is followed first, giving path()/folder, and ".."
    // then leads to path(). Cancelling "folder-link/.." as text would give the relative "file.txt"
    // and fail the row. "folder/absent/deeper.txt" is Absent although its folder is missing too,
    // so Absent does not promise that the file can be created.
    const Case cases[] = {
        {"absent.txt", TargetKind::Absent, "absent.txt"},
        {"file.txt", TargetKind::RegularFile, "file.txt"},
        {"link", TargetKind::RegularFile, "file.txt"},
        {"link-to-link", TargetKind::RegularFile, "file.txt"},
        {"dangling", TargetKind::Absent, "folder/absent.txt"},
        {"folder", TargetKind::Folder, "folder"},
        {"folder-link", TargetKind::Folder, path() / "folder"},
        {"pipe", TargetKind::Fifo, "pipe"},
        {"pipe-link", TargetKind::Fifo, "pipe"},
        {"loop-a", TargetKind::LinkLoop, "loop-a"},
        {"folder/absent/deeper.txt", TargetKind::Absent, "folder/absent/deeper.txt"},
        // Links among the folders are followed as at the end.
        {"folder-link/../file.txt", TargetKind::RegularFile, path() / "file.txt"},
        {"folder-link/new.txt", TargetKind::Absent, path() / "folder/new.txt"},
        {"folder-link/", TargetKind::Folder, path() / "folder"},
        {"./link", TargetKind::RegularFile, "file.txt"},
        {".", TargetKind::Folder, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputTarget target = inspectOutputTarget(c.name);
        EXPECT_EQ(target.kind, c.kind);
        // Paths compare element by element as text, without asking the file system, so a relative
        // and an absolute path to the same file count as different here.
        EXPECT_EQ(target.path, c.resolved);
        EXPECT_EQ(isWritableTarget(target.kind),
                  c.kind == TargetKind::Absent || c.kind == TargetKind::RegularFile);
    }
}

TEST_F(ReplacingFileTest, ReplacesAFileWholeKeepingItsPermissions) {
    write("grid.txt", "old\n");
    // Sets exactly mode 0600, removing whatever the group and others had. The commit must not give
    // those bits back.
    fs::permissions("grid.txt", fs::perms::owner_read | fs::perms::owner_write);
    {
        ReplacingFile file("grid.txt");
        ASSERT_TRUE(file.isOpen());
        file.write("new 1\n");
        file.write("new 2\n");
        // Until the commit the earlier file is untouched.
        EXPECT_EQ(fileBytes("grid.txt"), "old\n");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(fileBytes("grid.txt"), "new 1\nnew 2\n");
    EXPECT_EQ(fs::status("grid.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Looked at after the ReplacingFile has been destroyed, so a temporary file surviving both the
    // commit and the destructor would show up here.
    EXPECT_EQ(entries(), std::vector<std::string>{"grid.txt"});
}

TEST_F(ReplacingFileTest, ALinkIsFollowedAndKept) {
    fs::create_directory("real");
    write("real/grid.txt", "old\n");
    fs::create_symlink("real/grid.txt", "grid.txt");
    fs::create_symlink("real/new.txt", "dangling.txt");
    for (const char* name : {"grid.txt", "dangling.txt"}) {
        SCOPED_TRACE(name);
        ReplacingFile file(name);
        ASSERT_TRUE(file.isOpen());
        file.write("new\n");
        ASSERT_TRUE(file.commit());
        // Renaming the new file onto the link's own name would turn it into a regular file. The
        // contents read through the name would still be right, so only this check notices.
        EXPECT_TRUE(testing::isSymlink(name));
        EXPECT_EQ(fileBytes(name), "new\n");
    }
    // Read by the targets' own names, to show that the bytes went where the links lead. The second
    // target did not exist before its commit.
    EXPECT_EQ(fileBytes("real/grid.txt"), "new\n");
    EXPECT_EQ(fileBytes("real/new.txt"), "new\n");
    EXPECT_EQ(entries("real"), (std::vector<std::string>{"grid.txt", "new.txt"}));
}

TEST_F(ReplacingFileTest, SpecialFilesAreRefusedUntouched) {
    fs::create_directory("folder");
    write("folder/keep.txt", "kept\n");
    testing::FifoWithReader fifo("pipe");
    ASSERT_TRUE(fifo.made());
    fs::create_symlink("pipe", "pipe-link");
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    const std::pair<const char*, TargetKind> cases[] = {
        {"folder", TargetKind::Folder},
        {"pipe", TargetKind::Fifo},
        {"pipe-link", TargetKind::Fifo},
        {"loop-a", TargetKind::LinkLoop},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        ReplacingFile file(name);
        EXPECT_EQ(file.status(), ReplacingFile::Status::Refused);
        EXPECT_EQ(file.kind(), kind);
        // Writing to a refused file is allowed and must have no effect. The caller learns of it
        // from commit(), which returns false.
        file.write("never\n");
        EXPECT_FALSE(file.commit());
    }
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_EQ(fileBytes("folder/keep.txt"), "kept\n");
    EXPECT_TRUE(testing::isFifo("pipe"));
    EXPECT_TRUE(testing::isSymlink("pipe-link"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "loop-a", "loop-b", "pipe", "pipe-link"}));
}

TEST_F(ReplacingFileTest, ACharacterDeviceIsWrittenInPlace) {
    // Making device nodes usually takes the superuser. GTEST_SKIP returns from the test, so
    // nothing below runs without both devices.
    if (!testing::makeDeviceNode("null", testing::DeviceNode::Null) ||
        !testing::makeDeviceNode("full", testing::DeviceNode::Full))
        GTEST_SKIP() << "cannot make device nodes here";
    {
        ReplacingFile file("null");
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.kind(), TargetKind::CharacterDevice);
        file.write("discarded\n");
        EXPECT_TRUE(file.commit());
    }
    {
        // The full device takes no byte: the write fails and is reported.
        ReplacingFile file("full");
        ASSERT_TRUE(file.isOpen());
        // The call's own outcome is not looked at, because commit() is where a caller must see the
        // failure, whether the bytes were sent at once or held back until then.
        file.write("no room\n");
        EXPECT_FALSE(file.commit());
    }
    // A commit that renamed a temporary file onto the name would have left a regular file in the
    // device's place.
    EXPECT_TRUE(testing::isCharacterDevice("null"));
    EXPECT_TRUE(testing::isCharacterDevice("full"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(ReplacingFileTest, NothingIsLeftWhenTheFileIsNotCommitted) {
    write("grid.txt", "old\n");
    {
        // Leaving the scope without commit() is how a write is abandoned: the destructor has to
        // drop the half-written text and leave the old file alone.
        ReplacingFile file("grid.txt");
        ASSERT_TRUE(file.isOpen());
        file.write("half\n");
    }
    EXPECT_EQ(fileBytes("grid.txt"), "old\n");
    {
        // No folder for the temporary file: nothing is created anywhere.
        ReplacingFile file("absent-folder/grid.txt");
        // The missing folder is noticed on opening, and commit() on such an object must fail as
        // well rather than create the folder.
        EXPECT_EQ(file.status(), ReplacingFile::Status::NotCreated);
        EXPECT_FALSE(file.commit());
    }
    {
        // A folder put at the name while the file was written is not replaced.
        ReplacingFile file("late.txt");
        ASSERT_TRUE(file.isOpen());
        file.write("late\n");
        // The name was free when the file was opened, so the kind found then is out of date by the
        // time of the commit. The commit must fail on what stands there now.
        fs::create_directory("late.txt");
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(fs::is_directory("late.txt"));
    }
    // late.txt is the folder made above. The text meant for that name must be gone too, although
    // its commit failed instead of being left out.
    EXPECT_EQ(entries(), (std::vector<std::string>{"grid.txt", "late.txt"}));
}

}  // namespace
}  // namespace kestro::files
