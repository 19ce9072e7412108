// The built engine replaces its results only by a run that completes: a run
// that stops on an error, on a full disk, on an output too large for the
// disk, on a failure to put its files in place or on a signal leaves the
// earlier kriged output, parameter and summary files byte for byte and no
// temporary file, and its report says why it stopped (the report's last
// line, and standard error). Two runs in one folder at once leave the
// outputs of one run.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/deep_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/stop_signals.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;
using kestro::engine::testing::readFile;

const fs::path kEngine = KESTRO_BIN_DIR "/KestroEngine";

// Every file but the report, which always describes the latest run, the
// control file, which each case writes, and temporary files, which are looked
// for by name.
std::map<std::string, std::string> outputsOnly(std::map<std::string, std::string> files) {
    files.erase("report.txt");
    files.erase("control.txt");
    std::erase_if(files, [](const auto& file) { return fs::path(file.first).filename().string()[0] == '.'; });
    return files;
}

class EngineKeepsResults : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }

    ProgramEnd runEngineIn(const fs::path& where, ProgramOptions options) {
        options.arguments = {"control.txt"};
        options.environment.push_back("KESTRO_HEADLESS=1");
        return kestro::files::testing::runProgramIn(kEngine, where, options);
    }
    ProgramEnd runEngine(ProgramOptions options) {
        writeControl();
        return runEngineIn(folder.path(), std::move(options));
    }

    std::map<std::string, std::string> results() const {
        return outputsOnly(kestro::files::testing::regularFilesBelow(folder.path()));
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
std::optional<long long> rowsBeyondFreeSpace(const fs::path& folder, long long columns) {
    struct statvfs system {};
    if (::statvfs(folder.c_str(), &system) != 0) return std::nullopt;
    const double free = static_cast<double>(system.f_bavail) * static_cast<double>(system.f_frsize);
    const double rows = std::ceil(2.0 * free / 87.0 / static_cast<double>(columns));
    if (rows * static_cast<double>(columns) > 9.9e9) return std::nullopt;
    return static_cast<long long>(rows);
}

TEST_F(EngineKeepsResults, AStoppedRunLeavesTheEarlierFilesAndSaysWhy) {
    // The earlier results: a complete run's, and a complete local-variogram
    // run's parameter file and kriged output in a folder of its own.
    ASSERT_EQ(runEngine({}).exitCode, 0);
    fs::create_directory(folder.file("maps"));
    // A local variogram needs a hundred data or more: 12 x 12 of a smooth surface.
    std::string field;
    for (int i = 0; i < 144; ++i)
        field += std::to_string(10 * (i % 12)) + " " + std::to_string(10 * (i / 12)) + " " +
                 std::to_string(1 + (i % 12) * (i / 12) % 7) + "\n";
    kestro::engine::testing::writeFile(folder.file("field.txt"), field);
    const auto initialKeys = keys;
    const std::vector<std::pair<std::string, std::string>> localRun = {
        {"datfil", "'field.txt'"}, {"jlockrg", "1"}, {"outfil", "'maps/kriged.txt'"}, {"minpts", "10"},
        {"maxpts", "30"}};
    for (const auto& [key, value] : localRun) set(key, value);
    ASSERT_EQ(runEngine({}).exitCode, 0);
    keys = initialKeys;
    // The same in a folder whose path is longer than PATH_MAX.
    kestro::files::testing::DeepFolder deep;
    ASSERT_TRUE(deep.made());
    deep.write("data.txt", kestro::engine::testing::kSmallData);
    deep.write("control.txt", controlText());
    ASSERT_EQ(runEngineIn(deep.path(), {}).exitCode, 0);
    const auto earlierDeep = deep.files();
    ASSERT_TRUE(earlierDeep.count("kriged.txt") && earlierDeep.count("out.kov"));
    // A run as nobody may write them.
    kestro::files::testing::openToEveryone(folder.path());
    kestro::files::testing::openToEveryone(folder.file("maps"));
    const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file()) fs::permissions(entry.path(), readWrite);
    const auto earlier = results();
    ASSERT_TRUE(earlier.count("kriged.txt") && earlier.count("out.kov") && earlier.count("parameter.txt") &&
                earlier.count("maps/kriged.txt"));

    const auto temporaryFile = [&](const fs::path& where, const std::string& name, std::uintmax_t bytes) {
        return kestro::files::testing::temporaryFileHolds(where, name, bytes);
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
        options.signalWhen = temporaryFile(folder.path(), "kriged.txt", 16 * 1024);
        return options;
    };
    // As `KestroEngine control.txt | head -c 600`: 600 bytes take it past
    // the report's opening.
    ProgramOptions readerGone;
    readerGone.closeOutputAfter = 600;
    ProgramOptions cpuLimit;
    cpuLimit.cpuSecondsLimit = 1;
    // The kriged output's folder made read-only while the run writes it: the
    // files cannot be put in place, nor its temporary file removed.
    ProgramOptions readOnlyFolder;
    readOnlyFolder.asNobody = true;
    readOnlyFolder.signalWhen = temporaryFile(folder.file("maps"), "kriged.txt", 0);
    readOnlyFolder.stopAction = [&](pid_t) {
        fs::permissions(folder.file("maps"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
    };
    ProgramOptions deepSignalled;
    deepSignalled.signal = SIGTERM;
    deepSignalled.signalWhen = [&] { return deep.holdsTemporary("kriged.txt", 16 * 1024); };

    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> changes;
        ProgramOptions options;
        int exitCode;         // or -1 when `signal` ends it
        int signal;
        std::string message;  // a line of standard error, after "KestroEngine: "; the report's last line
        bool report = true;   // the run writes report.txt
        bool deep = false;    // in the folder deeper than PATH_MAX
        bool leftover = false;  // a temporary file in maps/ that could not be removed, named in the message
    };
    const std::string signalStop = "Run stopped by the signal ";
    const auto withSpacing = [](auto changes, const char* spacing) {
        changes.emplace_back("dstinc", spacing);
        return changes;
    };
    std::vector<Case> cases = {
        {"missing data file", {{"datfil", "'absent.txt'"}}, {}, 1, 0, "ERROR - data file does not exist,"},
        {"empty OUTFIL", {{"outfil", "''"}}, {}, 1, 0,
         "ERROR - OUTFIL is empty: the control file names no kriged output file; set OUTFIL to a file name", false},
        {"disk full while writing", {}, limited(true), 1, 0,
         "I/O error: kriged.txt: writing the kriged output file (OUTFIL) failed (File too large); check the free "
         "space of the output directory"},
        {"report that cannot be written", {{"repfil", "'/dev/full'"}, {"dstinc", "100"}}, {}, 1, 0,
         "I/O error: /dev/full: writing the report file (REPFIL) failed (No space left on device); check the "
         "free space and permissions of the output directory", false},
        {"files that cannot be put in place", withSpacing(localRun, "20"), readOnlyFolder, 1, 0,
         "I/O error: maps/kriged.txt: writing the kriged output file (OUTFIL) failed (Permission denied); check the "
         "free space and permissions of the output directory; the temporary file maps/.kriged.txt.part",
         true, false, true},
        {"file size limit", {}, limited(false), -1, SIGXFSZ, signalStop + "SIGXFSZ"},
        {"CPU time limit", {}, cpuLimit, -1, SIGXCPU, signalStop + "SIGXCPU"},
        {"reader of its output gone", {}, readerGone, -1, SIGPIPE, signalStop + "SIGPIPE"},
        {"SIGTERM in a folder deeper than PATH_MAX", {}, deepSignalled, -1, SIGTERM, signalStop + "SIGTERM", true,
         true},
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1,
                             SIGUSR2, SIGPWR}) {
        const std::string name = kestro::files::stopSignalName(signal);
        cases.push_back({name, {}, signalled(signal), -1, signal, signalStop + name});
    }
    if (const auto spaceRows = rowsBeyondFreeSpace(folder.path(), 100000))
        cases.push_back({"output larger than the free space",
                         {{"yhint", std::to_string(*spaceRows - 1)}, {"xhint", "99999"}},
                         {}, 1, 0, "ERROR - the kriged output file kriged.txt (OUTFIL) for " +
                                       std::to_string(*spaceRows * 100000) + " prediction points would take "});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = initialKeys;
        setLargeGrid();
        for (const auto& [key, value] : c.changes) set(key, value);
        if (c.deep) deep.write("control.txt", controlText());
        const ProgramEnd end = c.deep ? runEngineIn(deep.path(), c.options) : runEngine(c.options);
        ASSERT_FALSE(end.timedOut);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal) << end.output << end.errors;
        } else {
            EXPECT_EQ(end.exitCode, c.exitCode) << end.output << end.errors;
            EXPECT_NE(end.errors.find("KestroEngine: " + c.message), std::string::npos) << end.errors;
        }
        if (c.leftover) {
            // Named in the message, and the only file left behind.
            fs::permissions(folder.file("maps"), fs::perms::all);
            const std::vector<std::string> left = kestro::files::testing::hiddenFilesIn(folder.file("maps"));
            EXPECT_EQ(left.size(), 1u);
            for (const std::string& name : left) {
                EXPECT_NE(end.errors.find("maps/" + name + " could not be removed\n"), std::string::npos) << end.errors;
                fs::remove(folder.file("maps") / name);
            }
        }
        // A report this run opened is in place and ends with how it stopped.
        if (c.report) {
            const std::string report = c.deep ? deep.read("report.txt") : readFile(folder.file("report.txt"));
            EXPECT_NE(report.find("Six points\n"), std::string::npos) << report;
            EXPECT_NE(lastReportLine(report).find(c.message.substr(0, 40)), std::string::npos) << report;
        }
        if (c.deep) {
            EXPECT_EQ(kestro::files::testing::changedFiles(outputsOnly(earlierDeep), outputsOnly(deep.files())),
                      std::vector<std::string>{});
            EXPECT_EQ(deep.hiddenFiles(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(kestro::files::testing::changedFiles(earlier, results()), std::vector<std::string>{});
            EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
            EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.file("maps")), std::vector<std::string>{});
        }
    }
}

TEST_F(EngineKeepsResults, AWriteProtectedOutputIsNotReplaced) {
    ASSERT_EQ(runEngine({}).exitCode, 0);
    // The superuser may write any file: the run is made as nobody.
    kestro::files::testing::openToEveryone(folder.path());
    for (const auto& entry : fs::directory_iterator(folder.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read | fs::perms::group_write |
                                                       fs::perms::others_read | fs::perms::others_write);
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
        fs::permissions(folder.file(c.file), fs::perms::owner_read |
                                                              fs::perms::group_read |
                                                              fs::perms::others_read);
        const auto earlier = results();
        ProgramOptions options;
        options.asNobody = true;
        const ProgramEnd end = runEngine(options);
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: " + c.message + "\n"), std::string::npos) << end.errors;
        EXPECT_EQ(results(), earlier);
        fs::permissions(folder.file(c.file), fs::perms::owner_read |
                                                              fs::perms::owner_write |
                                                              fs::perms::others_read |
                                                              fs::perms::others_write);
    }
}

// A number the report or out.kov gives after `label`.
long long numberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + label.size()));
}

// Two runs of different grids in one folder at once: each writes its own
// report and temporary files, and the folder ends with the kriged output,
// out.kov and report of one of them, never a mixture, never a report with
// the other's lines or holes in it.
TEST_F(EngineKeepsResults, TwoRunsInOneFolderAtOnceLeaveTheFilesOfOne) {
    setLargeGrid();
    const struct {
        const char* title;
        const char* spacing;
        long long points;
    } runs[] = {{"'first run'", "4", 250 * 250}, {"'second run'", "5", 200 * 200}};
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        std::vector<std::thread> threads;
        std::vector<ProgramEnd> ends(2);
        for (int i = 0; i < 2; ++i) {
            set("title", runs[i].title);
            set("dstinc", runs[i].spacing);
            writeControl(i == 0 ? "first.txt" : "second.txt");
            threads.emplace_back([&, i] {
                ProgramOptions options;
                options.arguments = {i == 0 ? "first.txt" : "second.txt"};
                options.environment = {"KESTRO_HEADLESS=1"};
                ends[i] = kestro::files::testing::runProgramIn(kEngine, folder.path(), options);
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (const ProgramEnd& end : ends) ASSERT_EQ(end.exitCode, 0) << end.output << end.errors;

        const std::string report = readFile(folder.file("report.txt"));
        EXPECT_EQ(report.find('\0'), std::string::npos);
        const bool first = report.find("first run") != std::string::npos;
        EXPECT_NE(report.find(first ? "first run" : "second run"), std::string::npos);
        EXPECT_EQ(report.find(first ? "second run" : "first run"), std::string::npos);
        const long long points = runs[first ? 0 : 1].points;
        EXPECT_EQ(numberAfter(report, "NUMBER OF INTERPOLATIONS ="), points);
        const std::string kriged = readFile(folder.file("kriged.txt"));
        EXPECT_EQ(std::count(kriged.begin(), kriged.end(), '\n'), points + 1);
        std::istringstream summary(readFile(folder.file("out.kov")));
        std::string word;
        for (int i = 0; i < 8; ++i) summary >> word;
        long long summaryPoints = 0;
        summary >> summaryPoints;
        EXPECT_EQ(summaryPoints, points);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
    }
}

}  // namespace
