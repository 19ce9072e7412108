// The built engine replaces its results only by a run that completes: a run
// that stops on an error, on a full disk, on an output too large for the
// disk or on a signal leaves the earlier kriged output, parameter and summary
// files byte for byte and no temporary file, and says why (the report's last
// lines, standard error). Work without meaning (a negative sill, no
// neighbour allowed, no point to predict at, values the kriged output cannot
// write, a data file that changes while it is read) stops the same way.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <map>

#include "engine/testing/run_fixture.hpp"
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
        if (!std::filesystem::exists(kEngine)) GTEST_SKIP() << "KestroEngine is not built";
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
    // A relative name is looked for in the output directory, here the start folder.
    const std::string lookedFor = "looked for " + (std::filesystem::canonical(folder.path()) / "absent.txt").string() +
                                  " (a relative DATFIL is taken in the output directory OUTDIR)";
    std::vector<Case> cases = {
        {"missing data file", {{"datfil", "'absent.txt'"}}, {}, 1, 0, lookedFor},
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

// Each case changes the good run's control file (and where it says, its data
// or grid file); the run stops with its message, or, where the settings are
// sound, kriges: a nugget or sill of 0 is a model, and parameters the engine
// fits itself are not judged.
TEST_F(EngineKeepsResults, MeaninglessWorkStopsBeforeAnyOutputIsReplaced) {
    // The results the runs must leave as they are; not the inputs the cases write.
    const auto outputs = [this] {
        auto files = results();
        files.erase("data.txt");
        files.erase("grid.txt");
        return files;
    };
    ASSERT_EQ(runEngine({}).exitCode, 0);
    const auto earlier = outputs();
    // Enough data for the engine's own variogram fit: 36 on a lattice, a smooth surface.
    std::string lattice = "x y v\n";
    for (int i = 0; i < 36; ++i)
        lattice += std::to_string(2 * (i % 6)) + " " + std::to_string(2 * (i / 6)) + " " +
                   std::to_string(1 + (i % 6) * (i / 6) % 7) + "\n";
    const std::string refit = " in the control file, or JCOMVAR = 1 for the engine to fit the variogram";
    const std::string coordinates = "more than the kriged output can write (F18.3: from -9999999999999.999 to "
                                    "99999999999999.999)";
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> changes;
        std::string data;  // replaces the data file when not empty
        std::string grid;  // a grid file grid.txt when not empty
        std::string message;  // a line of standard error after "KestroEngine: "; empty: the run kriges
    };
    const std::vector<Case> cases = {
        {"a negative nugget", {{"CO", "-1"}}, "", "",
         "ERROR - CO = -1: the nugget variance cannot be negative (0 is no nugget); set CO" + refit},
        {"a negative sill", {{"C1", "-1"}}, "", "",
         "ERROR - C1 = -1: the sill of variogram model 1 cannot be negative; set C1" + refit},
        {"a negative second sill", {{"modtyp", "8"}, {"A2", "20"}, {"C2", "-0.5"}}, "", "",
         "ERROR - C2 = -0.5: the second sill of variogram model 8 cannot be negative; set C2" + refit},
        {"sills beyond a 32-bit real", {{"CO", "2e38"}, {"C1", "2e38"}}, "", "",
         "ERROR - CO and C1 add up to more than a 32-bit real holds (3.4028235e+38), so no variogram value can be "
         "computed; rescale the values (for example to other units) and the variogram with them"},
        {"a pure nugget: a sill of 0", {{"CO", "0.5"}, {"C1", "0"}}, "", "", ""},
        {"negative parameters the engine replaces by its fit", {{"jcomvar", "1"}, {"CO", "-1"}, {"C1", "-1"}},
         lattice, "", ""},
        {"MAXPTS of 0", {{"maxpts", "0"}, {"minpts", "0"}}, "", "",
         "ERROR - MAXPTS = 0: a point is kriged from at most MAXPTS neighbours, so no point would be; set MAXPTS "
         "from 1 to 500 in the control file"},
        {"XLINT above XHINT", {{"jsetint", "1"}, {"xlint", "10"}, {"xhint", "0"}, {"yhint", "10"}}, "", "",
         "ERROR - XLINT = 10 lies above XHINT = 0: the interpolation rectangle holds no point; set XLINT at or "
         "below XHINT in the control file, or JSETINT = 0 for the data rectangle"},
        {"YLINT above YHINT", {{"jsetint", "1"}, {"xhint", "10"}, {"ylint", "5"}, {"yhint", "-5"}}, "", "",
         "ERROR - YLINT = 5 lies above YHINT = -5: the interpolation rectangle holds no point"},
        {"one line of the rectangle is a grid", {{"jsetint", "1"}, {"xlint", "3"}, {"xhint", "3"}, {"yhint", "10"}},
         "", "", ""},
        {"a data value the output cannot write", {}, std::string(kestro::engine::testing::kSmallData) + "7 7 2e12\n",
         "", "ERROR - data.txt, line 8: the value in column 3 (2e+12) is more than the kriged output can write "
             "(F18.5: from -99999999999.99999 to 999999999999.99999); rescale the values (for example to other "
             "units), or give it a value at or below VALMIS to drop it"},
        {"a negative data value the output cannot write", {{"valmis", "-1e30"}},
         "x y v\n0 0 1\n10 0 -2e11\n5 5 3\n", "",
         "ERROR - data.txt, line 3: the value in column 3 (-2e+11) is more than the kriged output can write"},
        {"data values the output can write", {}, "x y v\n0 0 5e11\n10 0 6e11\n0 10 7e11\n10 10 6e11\n", "", ""},
        {"a grid point the output cannot write", {{"igrids", "1"}, {"gridfile", "'grid.txt'"}}, "",
         "1 1\n3 3\n5 2e14\n", "ERROR - grid.txt, line 3: y = 2e+14, " + coordinates +
                                     "; shift the coordinates of the grid file (GRIDFILE) and the data"},
        {"a rectangle the output cannot write",
         {{"jsetint", "1"}, {"xlint", "-2e13"}, {"xhint", "0"}, {"yhint", "10"}, {"dstinc", "1e13"}}, "", "",
         "ERROR - the interpolation rectangle reaches x = -2e+13, " + coordinates +
             "; set a smaller one (JSETINT, XLINT, XHINT, YLINT, YHINT) or shift the coordinates"},
        {"a blank grid file name", {{"igrids", "1"}, {"gridfile", "'" + std::string(200, ' ') + "'"}}, "", "",
         "GRIDFILE is blank: IGRIDS = 1 asks for a grid file of prediction points; name it in GRIDFILE, or set "
         "IGRIDS = 0 for the regular grid"},
        {"a blank data file name", {{"datfil", "''"}}, "", "",
         "DATFIL is blank: name the data file in the control file"},
    };
    const auto initialKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = initialKeys;
        for (const auto& [key, value] : c.changes) set(key, value);
        kestro::engine::testing::writeFile(folder.file("data.txt"),
                                           c.data.empty() ? kestro::engine::testing::kSmallData : c.data);
        if (!c.grid.empty()) kestro::engine::testing::writeFile(folder.file("grid.txt"), c.grid);
        const ProgramEnd end = runEngine({});
        ASSERT_FALSE(end.timedOut);
        std::filesystem::remove(folder.file("grid.txt"));
        if (c.message.empty()) {
            EXPECT_EQ(end.exitCode, 0) << end.output << end.errors;
            const std::string kriged = readFile(folder.file("kriged.txt"));
            EXPECT_EQ(kriged.find('*'), std::string::npos) << kriged;
            for (const char* notANumber : {"nan", "inf", "NaN", "Inf"})
                EXPECT_EQ(kriged.find(notANumber), std::string::npos) << kriged;
            // Put the earlier results back for the next case.
            for (const auto& [name, text] : earlier) kestro::engine::testing::writeFile(folder.file(name), text);
            continue;
        }
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: " + c.message), std::string::npos) << end.errors;
        EXPECT_EQ(outputs(), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

// The engine reads the data file twice: counting, then storing. A file that
// changes in between (here while the engine asks about a local variogram,
// which it does between the readings) stops the run, whether the change
// brings in a record no 32-bit real holds, another value or another record.
TEST_F(EngineKeepsResults, ADataFileThatChangesBetweenItsReadingsStopsTheRun) {
    // More records than a global variogram is asked about: 5001 on a lattice.
    std::string data = "x y value\n";
    for (int i = 0; i < 5001; ++i)
        data += std::to_string(i % 71) + " " + std::to_string(i / 71) + " " + std::to_string(1 + i % 5) + "\n";
    kestro::engine::testing::writeFile(folder.file("data.txt"), data);
    set("maxpts", "10");
    ASSERT_EQ(runEngine({}).exitCode, 0);
    const auto outputs = [this] {
        auto files = results();
        files.erase("data.txt");
        return files;
    };
    const auto earlier = outputs();

    const std::string question = "Doyou want to use Local Variogram?";
    struct Case {
        const char* name;
        std::string from, to;  // the text of the data file replaced while the question waits
    };
    const Case cases[] = {
        {"a coordinate of NaN", "\n3 0 4\n", "\nnan 0 4\n"},
        {"another value", "\n3 0 4\n", "\n3 0 5\n"},
        {"a record more", "x y value\n", "x y value\n80 80 3\n"},
        {"a record less", "\n3 0 4\n", "\n"},
        {"a record cut short", "\n3 0 4\n", "\n3 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.answer = "n\n";
        options.answerWhen = [&](const std::string& output) {
            if (output.find(question) == std::string::npos) return false;
            std::string changed = data;
            changed.replace(changed.find(c.from), c.from.size(), c.to);
            kestro::engine::testing::writeFile(folder.file("data.txt"), changed);
            return true;
        };
        const ProgramEnd end = runEngine(options);
        ASSERT_FALSE(end.timedOut);
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: ERROR - data.txt: the data file changed while it was read; run again "
                                  "once nothing writes to it\n"),
                  std::string::npos)
            << end.errors;
        EXPECT_EQ(outputs(), earlier);
        kestro::engine::testing::writeFile(folder.file("data.txt"), data);
    }
}

}  // namespace
