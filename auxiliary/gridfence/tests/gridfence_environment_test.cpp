// The built gridfence started in a hostile setting: its standard streams
// closed, a grid file it cannot create, and another user's symbolic link at
// the grid file's name, or on the way to it, in a shared folder.
// Console text never goes into a file, a file gridfence does not own is never
// replaced, and a file that cannot be opened is reported with the system's
// reason.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/shared_folder.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const fs::path kGridfence = KESTRO_BIN_DIR "/gridfence";

class GridfenceEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("bound.txt", "0 0\n100 0\n100 100\n0 100\n");
        folder.write("gengrid", "10\r\ngrid.txt\r\nbound.txt\r\n");
    }
    ProgramEnd run(ProgramOptions options = {}) {
        return kestro::files::testing::runProgramIn(kGridfence, folder.path(), options);
    }
    kestro::files::testing::TempFolder folder;
};

TEST_F(GridfenceEnvironment, ClosedStandardStreamsLeaveTheGridFileAsARunWithThemOpen) {
    ASSERT_EQ(run().exitCode, 0);
    const auto expected = kestro::files::testing::regularFilesBelow(folder.path());
    ASSERT_EQ(expected.at("grid.txt").size(), 121u * 52u);
    const std::vector<std::vector<int>> cases = {{1, 2}, {1}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(testing::PrintToString(closed));
        fs::remove(folder.file("grid.txt"));
        const ProgramEnd end = run({.closedStreams = closed});
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), expected);
    }
}

// A grid file that cannot be created is named with the system's reason,
// never a guess at permissions. (gridfence holds one file open at a time, so
// an open-file limit stops its start already.)
TEST_F(GridfenceEnvironment, AGridFileThatCannotBeCreatedIsNamedWithTheSystemsReason) {
    struct Case {
        const char* name;
        std::string gridFile;
        fs::perms folderMode;  // run as nobody when we are the superuser, who may write anywhere
        std::string message;
    };
    const fs::perms open = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec;
    const Case cases[] = {
        {"a data file as the grid file's folder", "bound.txt/grid.txt", open,
         "Error, cannot create the grid file bound.txt/grid.txt: Not a directory; name another grid file on line 2 "
         "of gengrid"},
        {"a folder the user may not write", "grid.txt", readOnly,
         "Error, cannot create the grid file grid.txt: Permission denied; name another grid file on line 2 of "
         "gengrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("gengrid", "10\r\n" + c.gridFile + "\r\nbound.txt\r\n");
        fs::permissions(folder.path(), c.folderMode);
        const auto before = kestro::files::testing::regularFilesBelow(folder.path());
        const ProgramEnd end = run({.asNobody = true});
        EXPECT_EQ(end.exitCode, 1) << end.output;
        EXPECT_NE(end.output.find(" " + c.message + "\n"), std::string::npos) << end.output;
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), before);
    }
}

// gridfence run by the superuser in a folder every user may write (as /tmp),
// where the user nobody has planted a link at the grid file's name.
TEST_F(GridfenceEnvironment, AnotherUsersLinkAtTheGridFileInASharedFolderIsRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    const fs::path victim = folder.file("victim/precious.txt");
    fs::create_directory(victim.parent_path());
    for (const kestro::files::testing::LinkCase& c : kestro::files::testing::refusedThenFollowedLinks()) {
        SCOPED_TRACE(kestro::files::testing::linkSettingText(c.setting));
        fs::remove(folder.file("grid.txt"));
        folder.write("victim/precious.txt", "precious\n");
        ASSERT_TRUE(kestro::files::testing::plantLink(victim, folder.file("grid.txt"), c.setting));
        const ProgramEnd end = run();
        EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("grid.txt")));
        if (c.followed) {
            EXPECT_EQ(end.exitCode, 0) << end.output;
            EXPECT_EQ(folder.read("victim/precious.txt").size(), 121u * 52u);
        } else {
            EXPECT_EQ(end.exitCode, 1) << end.output;
            EXPECT_NE(end.output.find(" Error, the grid file grid.txt is another user's symbolic link in a shared "
                                      "folder (sticky, writable by all), not a file; name another grid file on "
                                      "line 2 of gengrid\n"),
                      std::string::npos)
                << end.output;
            EXPECT_EQ(folder.read("victim/precious.txt"), "precious\n");
        }
    }
}

// The same for a link among the grid file's folders: another user's link
// in a shared folder on the way is refused by name, and nothing is written
// where it leads.
TEST_F(GridfenceEnvironment, AnotherUsersLinkOnTheWayToTheGridFileIsRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    fs::create_directory(folder.file("victim"));
    folder.write("victim/precious.txt", "precious\n");
    ASSERT_TRUE(kestro::files::testing::plantLink(folder.file("victim"), folder.file("shared/out"),
                                                  kestro::files::testing::foreignLinkSetting()));
    folder.write("gengrid", "10\r\nshared/out/grid.txt\r\nbound.txt\r\n");
    const ProgramEnd end = run();
    EXPECT_EQ(end.exitCode, 1) << end.output;
    EXPECT_NE(end.output.find(" Error, the grid file shared/out/grid.txt is not written: its folder is reached "
                              "through shared/out, another user's symbolic link in a shared folder (sticky, "
                              "writable by all); name another grid file on line 2 of gengrid\n"),
              std::string::npos)
        << end.output;
    EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.file("victim")),
              (std::map<std::string, std::string>{{"precious.txt", "precious\n"}}));
}

}  // namespace
