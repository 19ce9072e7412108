// The built pairstat replaces "variogram" and "variofitted" only by a run
// that completes: a run stopped by a signal (also in a folder deeper than
// PATH_MAX), a full disk, a failure it waits for Enter after, or a
// write-protected output leaves the earlier pair byte for byte and no
// temporary file, not even while it waits.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/files/stop_signals.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/deep_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

// Checks that the output pair and the rest of the folder come through runs that end early. The
// fixture fills a folder with a large data file and a request. The first test lets one good run
// write both outputs, takes a snapshot, then works through a table of endings and compares the
// folder with that snapshot after every one. The cases share the folder, so damage done by one
// also shows in those after it. The second test sets up its own earlier files and runs under
// another user.
const std::filesystem::path kPairstat = KESTRO_BIN_DIR "/pairstat";
const std::string kRequest = "points.txt\n3 1 2 3\n-99\n0 30\n50\n";

class PairstatKeepsResults : public ::testing::Test {
protected:
    void SetUp() override {
        // This return ends SetUp alone; GoogleTest leaves out the test body only when a skip or
        // fatal failure has been recorded by then.
        if (!kestro::files::testing::builtProgramPresent(kPairstat)) return;
        // 10,000 points: the pair loop runs long enough to be stopped.
        for (int i = 0; i < 10000; ++i)
            points += std::to_string(i % 100) + " " + std::to_string(i / 100) + " " + std::to_string((i * 7) % 13) +
                      "\n";
        folder.write("points.txt", points);
        folder.write("variogen", kRequest);
    }
    ProgramEnd run(ProgramOptions options, const std::filesystem::path& where) {
        // Replaces whatever environment the caller put in; options is a copy, so the Case it came
        // from stays as it was.
        options.environment = {"KESTRO_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"};
        return kestro::files::testing::runProgramIn(kPairstat, where, options);
    }
    ProgramEnd run(ProgramOptions options) { return run(std::move(options), folder.path()); }
    // Kept as a member because the first test writes the same records into its deep folder too.
    std::string points;
    kestro::files::testing::TempFolder folder;
};

TEST_F(PairstatKeepsResults, AStoppedRunLeavesTheEarlierFiles) {
    ASSERT_EQ(run({}).exitCode, 0);
    // Taken before same.txt is added and while variogen holds kRequest; the comparison below has
    // to undo both differences.
    const auto earlier = kestro::files::testing::regularFilesBelow(folder.path());
    ASSERT_TRUE(earlier.count("variogram") && earlier.count("variofitted"));
    kestro::files::testing::DeepFolder deep;
    ASSERT_TRUE(deep.made());
    deep.write("points.txt", points);
    deep.write("variogen", kRequest);
    ASSERT_EQ(run({}, deep.path()).exitCode, 0);
    const auto earlierDeep = deep.files();
    // All records at one location: pairstat says so and waits for Enter.
    folder.write("same.txt", "1 1 5\n1 1 6\n1 1 7\n");

    const auto signalled = [&](int signal) {
        ProgramOptions options;
        options.signal = signal;
        // The signal is tied to the state of the temporary file for variofitted, not to a delay,
        // so it does not depend on the speed of the machine.
        options.signalWhen = kestro::files::testing::temporaryFileHolds(folder.path(), "variofitted", 0);
        return options;
    };
    const auto limited = [](bool ignoreSignal) {
        ProgramOptions options;
        options.fileSizeLimit = 2048;
        // A write past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with "File too large" instead, and the program gets to
        // report it.
        options.ignoreFileSizeSignal = ignoreSignal;
        return options;
    };
    ProgramOptions deepSignalled;
    deepSignalled.signal = SIGTERM;
    deepSignalled.signalWhen = [&] { return deep.holdsTemporary("variofitted", 0); };
    // What the folder holds while pairstat waits for Enter.
    std::vector<std::string> hiddenWhileWaiting;
    const ProgramOptions waiting =
        kestro::files::testing::enterOnceAsked(" Press Enter to continue.\n", folder.path(), hiddenWhileWaiting);
    struct Case {
        std::string name;
        ProgramOptions options;
        int exitCode;  // or -1 when `signal` ends it
        int signal;
        std::string message;
        std::string request = kRequest;
        bool deep = false;
    };
    std::vector<Case> cases = {
        {"file size limit", limited(false), -1, SIGXFSZ, ""},
        {"disk full while writing", limited(true), 1, 0,
         ": File too large; check the free disk space and the folder's permissions"},
        {"a failure it waits for Enter after", waiting, 1, 0,
         " Error, all kept records of the data file same.txt lie at one location",
         "same.txt\n3 1 2 3\n-99\n0 30\n50\n"},
        {"SIGTERM in a folder deeper than PATH_MAX", deepSignalled, -1, SIGTERM, "", kRequest, true},
    };
    // SIGXFSZ is not in this list because the file size limit raises it in a case of its own.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2})
        cases.push_back({kestro::files::stopSignalName(signal), signalled(signal), -1, signal, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("variogen", c.request);
        // A marker that must be gone afterwards: if the prompt never came, it would still be here
        // and the check for an empty list would fail.
        hiddenWhileWaiting = {"(not asked)"};
        const ProgramEnd end = run(c.options, c.deep ? deep.path() : folder.path());
        ASSERT_FALSE(end.timedOut);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal) << end.output;
        } else {
            EXPECT_EQ(end.exitCode, c.exitCode) << end.output;
            EXPECT_NE(end.output.find(c.message), std::string::npos) << end.output;
        }
        if (c.options.answerWhen) {
            EXPECT_EQ(hiddenWhileWaiting, std::vector<std::string>{});
        }
        if (c.deep) {
            EXPECT_EQ(deep.files(), earlierDeep);
            EXPECT_EQ(deep.hiddenFiles(), std::vector<std::string>{});
            continue;
        }
        auto now = kestro::files::testing::regularFilesBelow(folder.path());
        // Puts the snapshot on the terms of the earlier one: same.txt came later, and a case may
        // have set its own request.
        now.erase("same.txt");
        now["variogen"] = kRequest;
        EXPECT_EQ(now, earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

TEST_F(PairstatKeepsResults, AWriteProtectedOutputIsNotReplaced) {
    folder.write("variogram", "protected table\n");
    folder.write("variofitted", "earlier fits\n");
    // The run as another user must be able to create files here, or it would fail for a reason
    // other than the protected file.
    kestro::files::testing::openToEveryone(folder.path());
    // On POSIX a rename needs write permission on the folder, not on the file it replaces, so
    // read-only bits alone would not keep this table from being replaced.
    std::filesystem::permissions(folder.file("variogram"), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    // Stays writable, so variogram is the one obstacle; its fits must be kept all the same.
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
