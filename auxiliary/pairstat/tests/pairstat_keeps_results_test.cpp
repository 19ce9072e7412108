// The built pairstat replaces "variogram" and "variofitted" only by a run
// that completes: a run stopped by a signal, a full disk or a write-protected
// output leaves the earlier pair byte for byte and no temporary file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const std::filesystem::path kPairstat = KESTRO_BIN_DIR "/pairstat";

class PairstatKeepsResults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kPairstat)) return;
        // 10,000 points: the pair loop runs long enough to be stopped.
        std::string data;
        for (int i = 0; i < 10000; ++i)
            data += std::to_string(i % 100) + " " + std::to_string(i / 100) + " " + std::to_string((i * 7) % 13) + "\n";
        folder.write("points.txt", data);
        folder.write("variogen", "points.txt\n3 1 2 3\n-99\n0 30\n50\n");
    }
    ProgramEnd run(ProgramOptions options) {
        options.environment = {"KESTRO_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"};
        return kestro::files::testing::runProgramIn(kPairstat, folder.path(), options);
    }
    kestro::files::testing::TempFolder folder;
};

TEST_F(PairstatKeepsResults, AStoppedRunLeavesTheEarlierFiles) {
    ASSERT_EQ(run({}).exitCode, 0);
    const auto earlier = kestro::files::testing::regularFilesBelow(folder.path());
    ASSERT_TRUE(earlier.count("variogram") && earlier.count("variofitted"));

    const auto signalled = [&](int signal) {
        ProgramOptions options;
        options.signal = signal;
        options.signalWhen = kestro::files::testing::temporaryFileHolds(folder.path(), "variofitted", 0);
        return options;
    };
    const auto limited = [](bool ignoreSignal) {
        ProgramOptions options;
        options.fileSizeLimit = 2048;
        options.ignoreFileSizeSignal = ignoreSignal;
        return options;
    };
    struct Case {
        const char* name;
        ProgramOptions options;
        int exitCode;  // or -1 when `signal` ends it
        int signal;
        const char* message;
    };
    const Case cases[] = {
        {"SIGINT", signalled(SIGINT), -1, SIGINT, ""},
        {"SIGTERM", signalled(SIGTERM), -1, SIGTERM, ""},
        {"SIGHUP", signalled(SIGHUP), -1, SIGHUP, ""},
        {"file size limit", limited(false), -1, SIGXFSZ, ""},
        {"disk full while writing", limited(true), 1, 0, ": File too large; check the free disk space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramEnd end = run(c.options);
        ASSERT_FALSE(end.timedOut);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal) << end.output;
        } else {
            EXPECT_EQ(end.exitCode, c.exitCode) << end.output;
            EXPECT_NE(end.output.find(" Error writing file vario"), std::string::npos) << end.output;
            EXPECT_NE(end.output.find(c.message), std::string::npos) << end.output;
        }
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

TEST_F(PairstatKeepsResults, AWriteProtectedOutputIsNotReplaced) {
    folder.write("variogram", "protected table\n");
    folder.write("variofitted", "earlier fits\n");
    kestro::files::testing::openToEveryone(folder.path());
    std::filesystem::permissions(folder.file("variogram"), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    std::filesystem::permissions(folder.file("variofitted"), std::filesystem::perms::all);
    ProgramOptions options;
    options.asNobody = true;  // the superuser may write any file
    const ProgramEnd end = run(options);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_NE(end.output.find(" Error, variogram in this folder is write-protected; make it writable or remove it\n"),
              std::string::npos)
        << end.output;
    EXPECT_EQ(folder.read("variogram"), "protected table\n");
    EXPECT_EQ(folder.read("variofitted"), "earlier fits\n");
    EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
}

}  // namespace
