// The built gridfence replaces a grid file only by a run that completes: a
// run stopped by a signal (also in a folder deeper than PATH_MAX), a full
// disk, a grid too large for the disk or a write-protected grid file leaves
// the earlier grid file byte for byte and no temporary file, not even while
// it waits for Enter, and says why.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <functional>

#include "platform/files/stop_signals.hpp"
#include "platform/files/testing/deep_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const std::filesystem::path kGridfence = KESTRO_BIN_DIR "/gridfence";

std::string square(double side) {
    const std::string s = std::to_string(side);
    return "0 0\n" + s + " 0\n" + s + " " + s + "\n0 " + s + "\n";
}

// A spacing that puts about twice the folder's free space of records (52
// bytes each) into a square of side 1E6.
double spacingBeyondFreeSpace(const std::filesystem::path& folder) {
    struct statvfs system {};
    if (::statvfs(folder.c_str(), &system) != 0) return 0.0;
    const double free = static_cast<double>(system.f_bavail) * static_cast<double>(system.f_frsize);
    return 1e6 / std::sqrt(2.0 * free / 52.0);
}

TEST(GridfenceKeepsResults, AStoppedRunLeavesTheEarlierGridFileAndSaysWhy) {
    kestro::files::testing::TempFolder folder;
    folder.write("bound.txt", square(2000));
    folder.write("gengrid", "500\r\ngrid.txt\r\nbound.txt\r\n");
    ASSERT_EQ(kestro::files::testing::runProgramIn(kGridfence, folder.path(), {}).exitCode, 0);
    ASSERT_EQ(folder.read("grid.txt").size(), 25u * 52u);

    const auto signalled = [&](int signal) {
        ProgramOptions options;
        options.signal = signal;
        options.signalWhen = kestro::files::testing::temporaryFileHolds(folder.path(), "grid.txt", 16 * 1024);
        return options;
    };
    const auto limited = [](bool ignoreSignal) {
        ProgramOptions options;
        options.fileSizeLimit = 64 * 1024;
        options.ignoreFileSizeSignal = ignoreSignal;
        return options;
    };
    folder.write("diamond.txt", "5 0\n10 5\n5 10\n0 5\n");
    ProgramOptions readerGone;  // as `gridfence | head -c 100`
    readerGone.closeOutputAfter = 100;
    kestro::files::testing::DeepFolder deep;
    ASSERT_TRUE(deep.made());
    deep.write("bound.txt", square(2000));
    deep.write("gengrid", "500\r\ngrid.txt\r\nbound.txt\r\n");
    ASSERT_EQ(kestro::files::testing::runProgramIn(kGridfence, deep.path(), {}).exitCode, 0);
    const std::string earlierDeep = deep.read("grid.txt");
    ASSERT_EQ(earlierDeep.size(), 25u * 52u);
    ProgramOptions deepSignalled;
    deepSignalled.signal = SIGTERM;
    deepSignalled.signalWhen = [&] { return deep.holdsTemporary("grid.txt", 16 * 1024); };
    // What the folder holds while gridfence waits for Enter.
    std::vector<std::string> hiddenWhileWaiting;
    const ProgramOptions waiting =
        kestro::files::testing::enterOnceAsked("Press Enter to continue.\n", folder.path(), hiddenWhileWaiting);
    struct Case {
        std::string name;
        std::string gengrid;
        ProgramOptions options;
        int exitCode;  // or -1 when `signal` ends it
        int signal;
        std::string message;  // the console's error record
        bool deep = false;
    };
    const std::string dense = "1\r\ngrid.txt\r\nbound.txt\r\n";  // 4 million nodes
    std::vector<Case> cases = {
        {"file size limit", dense, limited(false), -1, SIGXFSZ, ""},
        {"reader of its output gone", dense, readerGone, -1, SIGPIPE, ""},
        {"SIGTERM in a folder deeper than PATH_MAX", dense, deepSignalled, -1, SIGTERM, "", true},
        // A diamond whose only node at this spacing, the box's corner, lies outside.
        {"a failure it waits for Enter after", "20\r\ngrid.txt\r\ndiamond.txt\r\n", waiting, 1, 0,
         " Error, no grid point lies inside the boundary at a spacing of 20"},
        {"disk full while writing", dense, limited(true), 1, 0,
         " Error, cannot write the grid file grid.txt: File too large; check the free space of its folder\n"},
        {"full device", "1\r\n/dev/full\r\nbound.txt\r\n", {}, 1, 0,
         " Error, cannot write the grid file /dev/full: No space left on device; check the free space of its "
         "folder\n"},
        {"no grid file named", "1\r\n\r\nbound.txt\r\n", {}, 1, 0,
         " Error, gengrid names no grid file: line 2 of gengrid is empty\n"},
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2})
        cases.push_back({kestro::files::stopSignalName(signal), dense, signalled(signal), -1, signal, ""});
    const std::string earlier = folder.read("grid.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hiddenWhileWaiting = {"(not asked)"};
        if (c.deep) {
            deep.write("gengrid", c.gengrid);
            const ProgramEnd end = kestro::files::testing::runProgramIn(kGridfence, deep.path(), c.options);
            EXPECT_EQ(end.signal, c.signal) << end.output;
            EXPECT_EQ(deep.read("grid.txt"), earlierDeep);
            EXPECT_EQ(deep.hiddenFiles(), std::vector<std::string>{});
            continue;
        }
        folder.write("gengrid", c.gengrid);
        const ProgramEnd end = kestro::files::testing::runProgramIn(kGridfence, folder.path(), c.options);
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
        EXPECT_EQ(folder.read("grid.txt"), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

// A bow-tie's two loops cancel in its signed area, but not in the nodes it
// encloses: half its square's.
TEST(GridfenceKeepsResults, AGridLargerThanTheFreeSpaceStopsBeforeWriting) {
    struct Case {
        const char* name;
        std::string boundary;
        double spacingFactor;   // of the spacing that fills twice the free space with the square
        double nodesOfSquare;   // the share of the square's nodes inside
    };
    const Case cases[] = {
        {"square", square(1e6), 1.0, 1.0},
        {"bow-tie", "0 0\n1000000 1000000\n1000000 0\n0 1000000\n", 1.0 / std::sqrt(2.0), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::files::testing::TempFolder folder;
        folder.write("bound.txt", c.boundary);
        folder.write("grid.txt", "earlier grid\n");
        const double spacing = spacingBeyondFreeSpace(folder.path()) * c.spacingFactor;
        ASSERT_GT(spacing, 0.0);
        folder.write("gengrid", std::to_string(spacing) + "\r\ngrid.txt\r\nbound.txt\r\n");
        ProgramOptions options;
        options.timeout = std::chrono::seconds(20);  // the check needs no node tested
        options.fileSizeLimit = 64L * 1024 * 1024;   // should the check let it through, no full disk
        const ProgramEnd end = kestro::files::testing::runProgramIn(kGridfence, folder.path(), options);
        ASSERT_FALSE(end.timedOut);
        EXPECT_EQ(end.exitCode, 1);
        // Worked out here from the area alone.
        const double nodes = c.nodesOfSquare * std::pow(1e6 / spacing, 2.0);
        const std::string prefix = " Error, the grid file grid.txt would hold about ";
        const std::size_t at = end.output.find(prefix);
        ASSERT_NE(at, std::string::npos) << end.output;
        const double reported = std::stod(end.output.substr(at + prefix.size()));
        EXPECT_NEAR(reported / nodes, 1.0, 0.01) << end.output;
        EXPECT_NE(end.output.find(" are free on its file system; choose a larger grid spacing or make room"),
                  std::string::npos);
        EXPECT_EQ(folder.read("grid.txt"), "earlier grid\n");
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

// The engine and pairstat refuse to replace a file the user may not write;
// gridfence does too, though the folder would let it rename over the file.
TEST(GridfenceKeepsResults, AWriteProtectedGridFileIsNotReplaced) {
    kestro::files::testing::TempFolder folder;
    folder.write("bound.txt", square(10));
    folder.write("gengrid", "5\r\ngrid.txt\r\nbound.txt\r\n");
    folder.write("grid.txt", "protected grid\n");
    kestro::files::testing::openToEveryone(folder.path());
    std::filesystem::permissions(folder.file("grid.txt"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    ProgramOptions options;
    options.asNobody = true;  // the superuser may write any file
    const ProgramEnd end = kestro::files::testing::runProgramIn(kGridfence, folder.path(), options);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_NE(end.output.find(" Error, the grid file grid.txt is write-protected; make it writable or name another "
                              "grid file on line 2 of gengrid\n"),
              std::string::npos)
        << end.output;
    EXPECT_EQ(folder.read("grid.txt"), "protected grid\n");
    EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
}

}  // namespace
