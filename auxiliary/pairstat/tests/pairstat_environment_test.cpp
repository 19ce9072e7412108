// The built pairstat started in a hostile setting: its standard streams
// closed, too few files allowed open, and another user's symbolic links at
// "variogram" or "variofitted" in a shared folder. Console text never goes
// into a file, a file pairstat does not own is never replaced, and a file
// that cannot be opened is reported with the system's reason.
#include <gtest/gtest.h>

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
        const char* message;
    };
    const Case cases[] = {
        {4, "Error cannot create file variogram: Too many open files"},
        {5, "Error cannot create file variofitted: Too many open files"},
        {7, "Error cannot open file points.txt: Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const ProgramEnd end = run({.openFileLimit = c.limit});
        EXPECT_EQ(end.exitCode, 1) << end.output;
        EXPECT_NE(end.output.find(std::string(" ") + c.message + "\n"), std::string::npos) << end.output;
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

}  // namespace
