// The built engine replaces its results only by a run that completes: a run
// that stops on an error, on a full disk, on an output too large for the
// disk, on a failure to put its files in place or on a signal leaves the
// earlier kriged output, parameter and summary files byte for byte and no
// temporary file, and its report says why it stopped (the report's last
// line, and standard error). Two runs whose commits meet in one folder take
// turns at its lock and leave the outputs of one run. Work without meaning
// (a negative sill, no neighbour allowed, no point to predict at, values the
// kriged output cannot write, a data file that changes while it is read)
// stops the same way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/testing/closing_summary.hpp"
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
    // A relative name is looked for in the output directory, here the start folder.
    const std::string lookedFor = "looked for " + (std::filesystem::canonical(folder.path()) / "absent.txt").string() +
                                  " (a relative DATFIL is taken in the output directory OUTDIR)";
    std::vector<Case> cases = {
        {"missing data file", {{"datfil", "'absent.txt'"}}, {}, 1, 0, lookedFor},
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
                             SIGUSR2, SIGPWR, SIGABRT}) {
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

// How many programs wait for a flock on the file or folder `inode`, as the
// system lists them ("1: -> FLOCK  ADVISORY  WRITE <pid> <dev>:<inode> ...").
int flockWaitersOn(ino_t inode) {
    std::ifstream locks("/proc/locks");
    const std::string end = ":" + std::to_string(inode);
    int waiters = 0;
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.size() < 6 || fields[1] != "->" || fields[2] != "FLOCK") continue;
        const std::string& file = fields[6];
        if (file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0) ++waiters;
    }
    return waiters;
}

// Two runs of different grids in one folder whose commits meet: the test
// holds the folder's lock until both runs wait for it, so each commit starts
// while another holds the lock. Meanwhile the earlier files stay whole; once
// the lock is let go, the runs put their sets in place in turn, and the
// folder ends with the kriged output, out.kov and report of one of them,
// never a mixture, never a report with the other's lines or holes in it.
TEST_F(EngineKeepsResults, TwoRunsWhoseCommitsMeetTakeTurnsAndLeaveTheFilesOfOne) {
    setLargeGrid();
    const struct {
        const char* title;
        const char* spacing;
        long long points;
    } runs[] = {{"'first run'", "20", 50 * 50}, {"'second run'", "25", 40 * 40}};
    const std::map<std::string, std::string> earlier = {
        {"kriged.txt", "earlier output\n"}, {"out.kov", "earlier summary\n"}, {"report.txt", "earlier report\n"}};
    for (const auto& [name, bytes] : earlier) kestro::engine::testing::writeFile(folder.file(name), bytes);
    for (int i = 0; i < 2; ++i) {
        set("title", runs[i].title);
        set("dstinc", runs[i].spacing);
        writeControl(i == 0 ? "first.txt" : "second.txt");
    }
    const int lock = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    struct stat status {};
    ASSERT_EQ(::fstat(lock, &status), 0);
    std::vector<ProgramEnd> ends(2);
    std::atomic<int> ended{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            ProgramOptions options;
            options.arguments = {i == 0 ? "first.txt" : "second.txt"};
            options.environment = {"KESTRO_HEADLESS=1"};
            ends[i] = kestro::files::testing::runProgramIn(kEngine, folder.path(), options);
            ++ended;
        });
    // Both runs have written everything and wait at their commits (a run
    // that never gets there ends, and the test fails below).
    int waiting = 0;
    while ((waiting = flockWaitersOn(status.st_ino)) < 2 && ended == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(waiting, 2);
    for (const auto& [name, bytes] : earlier)
        EXPECT_TRUE(readFile(folder.file(name)) == bytes) << name << " replaced while both runs wait for the lock";
    ::close(lock);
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
    // A local variogram needs a hundred data or more: 12 x 12.
    std::string field = "x y v\n";
    for (int i = 0; i < 144; ++i)
        field += std::to_string(10 * (i % 12)) + " " + std::to_string(10 * (i / 12)) + " " +
                 std::to_string(1 + (i % 12) * (i / 12) % 7) + "\n";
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
        // The shape parameter, where the given model uses it (isotropic models 5-7).
        {"the stable model's ALFA above 2", {{"modtyp", "5"}, {"Alfa", "2.5"}}, "", "",
         "ERROR - ALFA = 2.5: the exponent of the stable model (MODTYP = 5) must lie above 0 and at most 2, beyond "
         "which the model is no variogram; set ALFA" + refit},
        {"the stable model's ALFA of 2, the Gaussian form", {{"modtyp", "5"}, {"Alfa", "2"}}, "", "", ""},
        {"the stable model's ALFA of 0", {{"modtyp", "5"}, {"Alfa", "0"}}, "", "",
         "ERROR - ALFA must be greater than 0 for variogram model 5; set ALFA in the control file"},
        {"the generalised Cauchy model's ALFA below 0", {{"modtyp", "6"}, {"Alfa", "-1"}}, "", "",
         "ERROR - ALFA must be greater than 0 for variogram model 6; set ALFA in the control file"},
        {"the Matern model's ALFA of 0", {{"modtyp", "7"}, {"Alfa", "0"}}, "", "",
         "ERROR - ALFA must be greater than 0 for variogram model 7; set ALFA in the control file"},
        {"a shape the engine replaces by its fit", {{"jcomvar", "1"}, {"modtyp", "5"}, {"Alfa", "3"}}, lattice, "",
         ""},
        {"the directional power model, which has no ALFA",
         {{"isomod", "0"}, {"psin", "1"}, {"pcos", "2"}, {"modtyp", "6"}, {"Alfa", "-1"}}, "", "", ""},
        // The fit's own settings, where the engine fits.
        {"IWEI 7 in the engine's fit", {{"jcomvar", "1"}, {"iwei", "7"}}, lattice, "",
         "ERROR - IWEI = 7 is not a weighting of the variogram fit; set IWEI in the control file to 0 (unity), 1 "
         "(number of pairs), 2 (1/standard deviation) or 3 (number of pairs/standard deviation)"},
        {"IWEI -1 in the engine's fit", {{"jcomvar", "1"}, {"iwei", "-1"}}, lattice, "",
         "ERROR - IWEI = -1 is not a weighting of the variogram fit"},
        {"IWEI 9 in each neighbourhood's fit", {{"jlockrg", "1"}, {"iwei", "9"}}, field, "",
         "ERROR - IWEI = 9 is not a weighting of the variogram fit"},
        {"IWEI 4, the number of pairs", {{"jcomvar", "1"}, {"iwei", "4"}}, lattice, "", ""},
        {"IWEI 9 where the model is given", {{"iwei", "9"}}, "", "", ""},
        // Too few data for a local variogram: the run goes global with the given model.
        {"IWEI 9 where a local variogram turns global", {{"jlockrg", "1"}, {"iwei", "9"}}, "", "", ""},
        {"a negative HMAX in the engine's fit", {{"jcomvar", "1"}, {"hmax", "-5"}}, lattice, "",
         "ERROR - HMAX = -5: the maximum lag distance cannot be negative; set HMAX in the control file, or 0 for "
         "the default (three quarters of the largest distance between the data)"},
        {"a negative HMAX where the model is given", {{"hmax", "-5"}}, "", "", ""},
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

// A run that kriges no point (every point failed) keeps the earlier kriged
// output, parameter and summary files byte for byte, as a run that stops
// does; its report goes in place, ending with the summary, which standard
// error repeats, and the exit code is 1.
TEST_F(EngineKeepsResults, ARunThatKrigesNoPointKeepsTheEarlierFiles) {
    // The earlier results: a local-variogram run's parameter file, then a
    // global run's kriged output and out.kov.
    std::string field = "x y v\n";
    for (int i = 0; i < 144; ++i)
        field += std::to_string(10 * (i % 12)) + " " + std::to_string(10 * (i / 12)) + " " +
                 std::to_string(1 + (i % 12) * (i / 12) % 7) + "\n";
    kestro::engine::testing::writeFile(folder.file("field.txt"), field);
    const auto initialKeys = keys;
    const std::vector<std::pair<std::string, std::string>> local = {
        {"datfil", "'field.txt'"}, {"jlockrg", "1"}, {"minpts", "10"}, {"maxpts", "30"}, {"dstinc", "10"}};
    for (const auto& [key, value] : local) set(key, value);
    ASSERT_EQ(runEngine({}).exitCode, 0);
    keys = initialKeys;
    ASSERT_EQ(runEngine({}).exitCode, 0);
    const auto earlier = results();
    ASSERT_EQ(earlier.count("kriged.txt") + earlier.count("out.kov") + earlier.count("parameter.txt"), 3u);
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        long points;
        std::string reason;
    } cases[] = {
        // No nugget and no sill: every variogram value 0, every system
        // singular; blocks, so no point is an exact hit of a datum.
        {"a variogram of zeros", {{"CO", "0"}, {"C1", "0"}, {"jpntkrg", "0"}}, 36,
         "36 of them had a kriging system that is singular"},
        // No lag of any neighbourhood holds two pairs within HMAX; blocks again.
        {"local fits that all fail", [&] {
             auto failing = local;
             failing.insert(failing.end(), {{"hmax", "0.001"}, {"jpntkrg", "0"}});
             return failing;
         }(),
         144, "144 of them had a neighbourhood whose own variogram could not be fitted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keys = initialKeys;
        for (const auto& [key, value] : c.keys) set(key, value);
        const ProgramEnd end = runEngine({});
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_EQ(results(), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
        const std::string summary = "None of the " + std::to_string(c.points) +
                                    " prediction points could be kriged, so no kriged output, parameter or summary "
                                    "file (out.kov) was written: those of an earlier run are kept as they were.";
        EXPECT_NE(end.errors.find("KestroEngine: " + summary + "\nKestroEngine: " + c.reason), std::string::npos)
            << end.errors;
        const std::string report =
            kestro::engine::testing::closingSummary(readFile(folder.file("report.txt")));
        EXPECT_EQ(report.rfind(summary + " " + c.reason, 0), 0u) << report;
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
