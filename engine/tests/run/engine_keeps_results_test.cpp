// The built engine replaces its results only by a run that completes: a run
// that stops on an error, on a full disk, on an output too large for the
// disk or on a signal leaves the earlier kriged output, parameter and summary
// files byte for byte and no temporary file, and says why (the report's last
// lines, standard error).
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <map>

#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;
using kestro::engine::testing::readFile;

const std::filesystem::path kEngine = KESTRO_BIN_DIR "/KestroEngine";

class EngineKeepsResults : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }

    ProgramEnd runEngine(ProgramOptions options) {
        writeControl();
        options.arguments = {"control.txt"};
        options.environment.push_back("KESTRO_HEADLESS=1");
        return kestro::files::testing::runProgramIn(kEngine, folder.path(), options);
    }

    // Every file of the folder but the report, which always describes the latest run, and the control file.
    std::map<std::string, std::string> results() const {
        auto files = kestro::files::testing::regularFilesBelow(folder.path());
        files.erase("report.txt");
        files.erase("control.txt");  // each case writes its own
        return files;
    }

    // A grid of a million points over the six data: long enough to be
    // stopped while it writes.
    void setLargeGrid() {
        set("jsetint", "1");
        set("xhint", "999");
        set("yhint", "999");
        set("dstinc", "1");
    }
};

// The end of the report after a stop: its last non-empty line.
std::string lastReportLine(const std::string& report) {
    const std::size_t end = report.find_last_not_of("\n ");
    if (end == std::string::npos) return {};
    const std::size_t start = report.rfind('\n', end);
    return report.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// Enough prediction points that the kriged output (87 bytes a point) needs
// twice the free space of the folder's file system; nothing when the grid
// could not number them (then the disk is too large for this test).
std::optional<long long> rowsBeyondFreeSpace(const std::filesystem::path& folder, long long columns) {
    struct statvfs system {};
    if (::statvfs(folder.c_str(), &system) != 0) return std::nullopt;
    const double free = static_cast<double>(system.f_bavail) * static_cast<double>(system.f_frsize);
    const double rows = std::ceil(2.0 * free / 87.0 / static_cast<double>(columns));
    if (rows * static_cast<double>(columns) > 9.9e9) return std::nullopt;
    return static_cast<long long>(rows);
}

TEST_F(EngineKeepsResults, AStoppedRunLeavesTheEarlierFilesAndSaysWhy) {
    // The earlier results: a complete run's, and a parameter file of an earlier local run.
    ASSERT_EQ(runEngine({}).exitCode, 0);
    kestro::engine::testing::writeFile(folder.file("parameter.txt"), "earlier parameters\n");
    const auto earlier = results();
    ASSERT_TRUE(earlier.count("kriged.txt") && earlier.count("out.kov"));

    const auto temporaryFile = [&](std::uintmax_t bytes) {
        return kestro::files::testing::temporaryFileHolds(folder.path(), "kriged.txt", bytes);
    };
    const auto limited = [](bool ignoreSignal) {
        ProgramOptions options;
        options.fileSizeLimit = 64 * 1024;
        options.ignoreFileSizeSignal = ignoreSignal;
        return options;
    };
    const auto signalled = [&](int signal) {
        ProgramOptions options;
        options.signal = signal;
        options.signalWhen = temporaryFile(16 * 1024);
        return options;
    };
    const auto spaceRows = rowsBeyondFreeSpace(folder.path(), 100000);

    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> changes;
        ProgramOptions options;
        int exitCode;          // or -1 when `signal` ends it
        int signal;
        std::string message;   // a line of standard error, after "KestroEngine: "
    };
    std::vector<Case> cases = {
        {"missing data file", {{"datfil", "'absent.txt'"}}, {}, 1, 0, "ERROR - data file does not exist,"},
        {"empty OUTFIL", {{"outfil", "''"}}, {}, 1, 0,
         "ERROR - OUTFIL is empty: the control file names no kriged output file; set OUTFIL to a file name"},
        {"disk full while writing", {}, limited(true), 1, 0,
         "I/O error: kriged.txt: writing the kriged output file (OUTFIL) failed (File too large); check the free "
         "space of the output directory"},
        {"file size limit", {}, limited(false), -1, SIGXFSZ, ""},
        {"SIGINT", {}, signalled(SIGINT), -1, SIGINT, ""},
        {"SIGTERM", {}, signalled(SIGTERM), -1, SIGTERM, ""},
        {"SIGHUP", {}, signalled(SIGHUP), -1, SIGHUP, ""},
    };
    if (spaceRows)
        cases.push_back({"output larger than the free space",
                         {{"yhint", std::to_string(*spaceRows - 1)}, {"xhint", "99999"}},
                         {}, 1, 0, "ERROR - the kriged output file kriged.txt (OUTFIL) for " +
                                       std::to_string(*spaceRows * 100000) + " prediction points would take "});
    const auto initialKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = initialKeys;
        setLargeGrid();
        for (const auto& [key, value] : c.changes) set(key, value);
        const ProgramEnd end = runEngine(c.options);
        ASSERT_FALSE(end.timedOut);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal) << end.output << end.errors;
        } else {
            EXPECT_EQ(end.exitCode, c.exitCode) << end.output << end.errors;
            EXPECT_NE(end.errors.find("KestroEngine: " + c.message), std::string::npos) << end.errors;
            // A report this run opened ends with the same words the window showed.
            const std::string report = readFile(folder.file("report.txt"));
            if (c.name != "empty OUTFIL") {
                EXPECT_NE(lastReportLine(report).find(c.message.substr(0, 40)), std::string::npos) << report;
            }
        }
        EXPECT_EQ(results(), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

TEST_F(EngineKeepsResults, AWriteProtectedOutputIsNotReplaced) {
    ASSERT_EQ(runEngine({}).exitCode, 0);
    // The superuser may write any file: the run is made as nobody.
    kestro::files::testing::openToEveryone(folder.path());
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                                       std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"kriged.txt", "ERROR - OUTFIL names kriged.txt, which is write-protected; make it writable or choose "
                       "another kriged output file name"},
        {"out.kov", "ERROR - out.kov in the output directory is write-protected; make it writable or choose "
                    "another OUTDIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::permissions(folder.file(c.file), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
        const auto earlier = results();
        ProgramOptions options;
        options.asNobody = true;
        const ProgramEnd end = runEngine(options);
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: " + c.message + "\n"), std::string::npos) << end.errors;
        EXPECT_EQ(results(), earlier);
        std::filesystem::permissions(folder.file(c.file), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::others_read |
                                                              std::filesystem::perms::others_write);
    }
}

}  // namespace
