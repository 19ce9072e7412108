// The built pairstat started in a hostile setting: its standard streams
// closed, too few files allowed open, another user's symbolic links at
// "variogram" or "variofitted" or at the data file in a shared folder, and a
// folder it may write but not list. Console text never goes into a file, a
// file pairstat does not own is never replaced, and a file that cannot be
// opened is reported with the system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/shared_folder.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const fs::path kPairstat = KESTRO_BIN_DIR "/pairstat";

class PairstatEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kPairstat)) return;
        std::string data;
        for (int i = 0; i < 200; ++i)
            data += std::to_string(i % 20) + " " + std::to_string(i / 20) + " " + std::to_string((i * 7) % 13) + "\n";
        folder.write("points.txt", data);
        folder.write("variogen", "points.txt\n3 1 2 3\n-99\n0 30\n10\n");
    }
    ProgramEnd run(ProgramOptions options = {}) {
        options.environment = {"KESTRO_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"};
        return kestro::files::testing::runProgramIn(kPairstat, folder.path(), options);
    }
    kestro::files::testing::TempFolder folder;
};

TEST_F(PairstatEnvironment, ClosedStandardStreamsLeaveTheOutputsAsARunWithThemOpen) {
    ASSERT_EQ(run().exitCode, 0);
    const auto expected = kestro::files::testing::regularFilesBelow(folder.path());
    const std::vector<std::vector<int>> cases = {{1, 2}, {1}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(testing::PrintToString(closed));
        fs::remove(folder.file("variogram"));
        fs::remove(folder.file("variofitted"));
        const ProgramEnd end = run({.closedStreams = closed});
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), expected);
    }
}

// A limit that leaves room for some of the files but not all (the program
// itself needs three descriptors more than the standard streams to start).
TEST_F(PairstatEnvironment, TooManyOpenFilesIsNamedAsTheReason) {
    if (!kestro::files::testing::kOpenFileLimitsHold)
        GTEST_SKIP() << "the sanitizers open descriptors of their own, so the limits mean other things here";
    ASSERT_EQ(run().exitCode, 0);
    const auto earlier = kestro::files::testing::regularFilesBelow(folder.path());
    struct Case {
        long limit;
        std::string message;
    };
    // The data file is open from the start; the folder's lock needs one more
    // descriptor at the end, and a set is never put in place without it.
    const Case cases[] = {
        {4, "Error cannot create file variogram: Too many open files"},
        {6, "Error cannot create file variofitted: Too many open files"},
        {8, "Error, the folder " + folder.path().string() +
                " cannot be locked (Too many open files), so another run could put its files there at the same "
                "time; the earlier files stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const ProgramEnd end = run({.openFileLimit = c.limit});
        EXPECT_EQ(end.exitCode, 1) << end.output;
        EXPECT_NE(end.output.find(" " + c.message + "\n"), std::string::npos) << end.output;
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

// pairstat run by the superuser in a folder every user may write (as /tmp),
// where the user nobody has planted a link at the name of an output.
TEST_F(PairstatEnvironment, OtherUsersLinksAtItsOutputsInASharedFolderAreRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    using kestro::files::testing::LinkSetting;
    struct Case {
        const char* name;
        LinkSetting setting;
        bool followed;
    };
    std::vector<Case> cases = {{"variogram", kestro::files::testing::foreignLinkSetting(), false},
                               {"variofitted", kestro::files::testing::foreignLinkSetting(), false}};
    for (const LinkSetting& setting : kestro::files::testing::followedLinkSettings())
        cases.push_back({"variogram", setting, true});
    const fs::path victim = folder.file("victim/precious.txt");
    fs::create_directory(victim.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + kestro::files::testing::linkSettingText(c.setting));
        fs::remove(folder.file("variogram"));
        fs::remove(folder.file("variofitted"));
        folder.write("victim/precious.txt", "precious\n");
        ASSERT_TRUE(kestro::files::testing::plantLink(victim, folder.file(c.name), c.setting));
        const ProgramEnd end = run();
        EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file(c.name)));
        if (c.followed) {
            EXPECT_EQ(end.exitCode, 0) << end.output;
            EXPECT_NE(folder.read("victim/precious.txt"), "precious\n");
        } else {
            EXPECT_EQ(end.exitCode, 1) << end.output;
            EXPECT_NE(end.output.find(std::string(" Error, ") + c.name +
                                      " in this folder is another user's symbolic link in a shared folder (sticky, "
                                      "writable by all), not a file; start pairstat in a folder of your own\n"),
                      std::string::npos)
                << end.output;
            EXPECT_EQ(folder.read("victim/precious.txt"), "precious\n");
            EXPECT_FALSE(folder.exists("variogram") && folder.exists("variofitted"));
        }
    }
}

// The data file is read only as a file, and by the same rule for links:
// another user's link in a shared folder is refused by name.
TEST_F(PairstatEnvironment, AnotherUsersLinkAsTheDataFileInASharedFolderIsRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    fs::create_directory(folder.file("victim"));
    fs::rename(folder.file("points.txt"), folder.file("victim/points.txt"));
    folder.write("variogen", "shared/points.txt\n3 1 2 3\n-99\n0 30\n10\n");
    for (const kestro::files::testing::LinkCase& c : kestro::files::testing::refusedThenFollowedLinks()) {
        SCOPED_TRACE(kestro::files::testing::linkSettingText(c.setting));
        fs::remove_all(folder.file("shared"));
        ASSERT_TRUE(kestro::files::testing::plantLink(folder.file("victim/points.txt"), folder.file("shared/points.txt"),
                                                      c.setting));
        const ProgramEnd end = run();
        if (c.followed) {
            EXPECT_EQ(end.exitCode, 0) << end.output;
        } else {
            EXPECT_EQ(end.exitCode, 1) << end.output;
            EXPECT_NE(end.output.find(" Error, the data file shared/points.txt is another user's symbolic link in a "
                                      "shared folder (sticky, writable by all), not a file; choose the data file "
                                      "itself\n"),
                      std::string::npos)
                << end.output;
        }
    }
}

// In a folder the user may write but not list (mode 311), the lock that
// keeps two runs' pairs apart cannot be taken: pairstat stops before any
// work, says why, and writes nothing there.
TEST_F(PairstatEnvironment, AFolderThatCannotBeLockedIsRefusedBeforeAnyWork) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "the superuser may read any folder: pairstat is run as nobody";
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                                       fs::perms::others_write | fs::perms::others_exec);
    const ProgramEnd end = run({.asNobody = true});
    EXPECT_EQ(end.exitCode, 1) << end.output;
    EXPECT_NE(end.output.find(" Error, this folder cannot be locked (Permission denied), so another run could mix "
                              "its files with this one's; give yourself read permission on it or start pairstat in "
                              "another folder\n"),
              std::string::npos)
        << end.output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"points.txt", "variogen"}));
}

}  // namespace
