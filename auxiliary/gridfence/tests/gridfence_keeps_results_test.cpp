// The built gridfence replaces a grid file only by a run that completes: a
// run stopped by a signal, a full disk, a grid too large for the disk or a
// write-protected grid file leaves the earlier grid file byte for byte and
// no temporary file, and says why.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <functional>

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
    struct Case {
        std::string name;
        std::string gengrid;
        ProgramOptions options;
        int exitCode;  // or -1 when `signal` ends it
        int signal;
        std::string message;  // the console's error record
    };
    const std::string dense = "1\r\ngrid.txt\r\nbound.txt\r\n";  // 4 million nodes
    const Case cases[] = {
        {"SIGINT", dense, signalled(SIGINT), -1, SIGINT, ""},
        {"SIGTERM", dense, signalled(SIGTERM), -1, SIGTERM, ""},
        {"SIGHUP", dense, signalled(SIGHUP), -1, SIGHUP, ""},
        {"file size limit", dense, limited(false), -1, SIGXFSZ, ""},
        {"disk full while writing", dense, limited(true), 1, 0,
         " Error, cannot write the grid file grid.txt: File too large; check the free space of its folder\n"},
        {"full device", "1\r\n/dev/full\r\nbound.txt\r\n", {}, 1, 0,
         " Error, cannot write the grid file /dev/full: No space left on device; check the free space of its "
         "folder\n"},
        {"no grid file named", "1\r\n\r\nbound.txt\r\n", {}, 1, 0,
         " Error, gengrid names no grid file: line 2 of gengrid is empty\n"},
    };
    const std::string earlier = folder.read("grid.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("gengrid", c.gengrid);
        const ProgramEnd end = kestro::files::testing::runProgramIn(kGridfence, folder.path(), c.options);
        ASSERT_FALSE(end.timedOut);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal) << end.output;
        } else {
            EXPECT_EQ(end.exitCode, c.exitCode) << end.output;
            EXPECT_NE(end.output.find(c.message), std::string::npos) << end.output;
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
