// The built program, headless with standard input closed: every failure
// shows its message, waits for Enter (end of input counts as Enter) and ends
// with a non-zero exit code; a good request ends with 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "auxiliary/pairstat/testing/output_text.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace kestro::pairstat {
namespace {

// Runs the built program through the shell in a fresh folder and checks its exit code, its console
// text and what is left on disk. Tests write a data file and a request, call runPairstat, and read
// the returned ProgramRun. The console text is captured into console.txt in that same folder, so
// checks on the folder's content have to allow for it. The cases go from bad requests through data
// without enough pairs and full devices to output names that are already taken by something else.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun runPairstat(const kestro::files::testing::TempFolder& folder) {
    // The redirection <&- closes standard input, so a wait for Enter meets end of input instead of
    // hanging the test. 2>&1 comes after the redirection to console.txt so that error output lands
    // there too. The quotes keep a path with spaces in one piece.
    const std::string command = "cd '" + folder.path().string() +
                                "' && KESTRO_HEADLESS=1 QT_QPA_PLATFORM=offscreen '" KESTRO_BIN_DIR
                                "/pairstat' <&- > console.txt 2>&1";
    const int status = std::system(command.c_str());
    ProgramRun result;
    // exitCode stays -1 when the shell did not end normally, a value that matches neither the 0
    // nor the 1 the tests expect.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.output = folder.read("console.txt");
    return result;
}

// The program is built with the window run time; without it there is nothing to run.
class PairstatProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(KESTRO_BIN_DIR "/pairstat")) return;
    }
};

// Points one step apart on a line with the values 0, 1, 3, 6, 10, the same kept points as in the
// hand-worked lag table of pairstat_main_test.cpp.
const char* const kFivePoints = "0 0 0\n1 0 1\n2 0 3\n3 0 6\n4 0 10\n";
const char* const kPrompt = " Press Enter to continue.";

// The five points and a request for them that gives two lag classes.
void writeFivePointRequest(const kestro::files::testing::TempFolder& folder) {
    folder.write("points.txt", kFivePoints);
    folder.write("variogen", "points.txt\n3 1 2 3\n-99\n4 3\n0\n");
}

TEST_F(PairstatProgram, FailuresShowTheirMessagePauseAndExitNonZero) {
    struct Case {
        const char* name;
        const char* variogen;  // nullptr: no request file
        std::string message;
    };
    // A name one past the limit, and a data file named by its first 200
    // characters that a cut name would have read instead.
    const std::string longName = std::string(196, 'p') + ".txt" + "x";
    // The table below holds just the pointer from request.c_str(), so this string has to live as
    // long as cases.
    const std::string request = longName + "\n3 1 2 3\n-99\n0 10\n50\n";
    const Case cases[] = {
        {"no request", nullptr, " Error cannot find file ..variogen\n"},
        {"no data file", "nothere.txt\n3 1 2 3\n-99\n0 10\n50\n",
         " Error cannot find file nothere.txt\n"},
        {"no lags", "points.txt\n3 1 2 3\n-99\n0 0\n50\n",
         " Error in variogen: the number of lags is 0; request 1 lag or more\n"},
        {"too many columns", "points.txt\n80 1 2 3\n-99\n0 10\n50\n",
         " Error in variogen: the number of columns is 80; it must lie from 1 to 75\n"},
        {"column beyond the record", "points.txt\n3 1 2 4\n-99\n0 10\n50\n",
         " Error in variogen: the value column is 4; it must lie from 1 to the number of "
         "columns, 3\n"},
        {"unreadable line", "points.txt\n3 1 2 3\nminus ninety-nine\n0 10\n50\n",
         " Error reading file variogen, line 3: expected the missing-value code\n"},
        {"a data file name of 201 characters", request.c_str(),
         " Error in variogen, line 1: the data file name has 201 characters, more than the 200 a name may have; move "
         "the data file to a shorter path or rename it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::files::testing::TempFolder folder;
        // Present in every case, so a run fails over its request and not for want of data;
        // "nothere.txt" is the case that asks for a file that is not there.
        folder.write("points.txt", kFivePoints);
        // The bait: 196 letters and ".txt" make exactly 200 characters, so a name cut at the limit
        // would find good data and the run would succeed.
        folder.write(longName.substr(0, 200), kFivePoints);
        if (c.variogen) folder.write("variogen", c.variogen);
        const ProgramRun run = runPairstat(folder);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.exitCode, 1);
        // The message ends in a line feed and the prompt is joined to it, so nothing may be
        // printed between the two.
        EXPECT_NE(run.output.find(c.message + kPrompt), std::string::npos)
            << run.output;
        EXPECT_FALSE(folder.exists("variogram"));
        EXPECT_FALSE(folder.exists("variofitted"));
    }
}

TEST_F(PairstatProgram, NoKeptClassStopsInPlainWordsAndKeepsTheEarlierFiles) {
    kestro::files::testing::TempFolder folder;
    // Two points form a single pair, about 7.07 apart, so no class can reach 3 pairs wherever the
    // lags fall.
    folder.write("points.txt", "0 0 1\n5 5 2\n");
    folder.write("variogen", "points.txt\n3 1 2 3\n-99\n0 10\n50\n");
    folder.write("variofitted", "an earlier calculation\n");
    const ProgramRun run = runPairstat(folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(" Error, no lag class holds 3 pairs or more among the 2 kept points; use more data, "
                              "a larger maximum distance or fewer lags\n" +
                              std::string(kPrompt)),
              std::string::npos)
        << run.output;
    // A record of the fitter would show that the run went on to fit models without any class to
    // fit.
    EXPECT_EQ(run.output.find("MARQ"), std::string::npos) << run.output;
    // A run that fails replaces neither file: the earlier fits stay, and no temporary file is left.
    EXPECT_FALSE(folder.exists("variogram"));
    // The failure must leave a file from before the run alone, not just avoid creating a new one.
    EXPECT_EQ(folder.read("variofitted"), "an earlier calculation\n");
    // The whole folder is listed, so a leftover temporary file of whatever name would show as one
    // more entry; console.txt is the capture made by runPairstat.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"console.txt", "points.txt", "variofitted", "variogen"}));
}

TEST_F(PairstatProgram, AFullDiskIsReportedForEitherFile) {
    for (const char* file : {"variogram", "variofitted"}) {
        SCOPED_TRACE(file);
        kestro::files::testing::TempFolder folder;
        writeFivePointRequest(folder);
        // A full device of our own, reached through a link: written in place.
        if (!kestro::files::testing::makeDeviceNode(folder.file("full"), kestro::files::testing::DeviceNode::Full))
            GTEST_SKIP() << "cannot make device nodes here";
        // The target is relative and resolves in the folder that holds the link, so it reaches the
        // device made above. One output is linked per pass, which shows that a failed write is
        // reported under the right name.
        std::filesystem::create_symlink("full", folder.file(file));
        const ProgramRun run = runPairstat(folder);
        EXPECT_EQ(run.exitCode, 1);
        // The text after the colon is left open, since the reason given there may be worded by the
        // system.
        EXPECT_NE(run.output.find(std::string(" Error writing file ") + file + ": "),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(kPrompt), std::string::npos);
    }
}

TEST_F(PairstatProgram, AGoodRequestWritesBothFilesAndEndsWithoutPausing) {
    // As the workbench writes it, and as an editor that starts a file with a
    // byte-order mark saves it.
    for (const std::string start : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(start.empty() ? "plain" : "byte-order mark");
        kestro::files::testing::TempFolder folder;
        folder.write("points.txt", kFivePoints);
        // Only the first line can carry the mark; were it taken as part of the name, points.txt
        // would not be found and the run would fail.
        folder.write("variogen", start + "points.txt\n3 1 2 3\n-99\n4 3\n0\n");
        const ProgramRun run = runPairstat(folder);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find(kPrompt), std::string::npos);
        // The two lines must follow each other directly. The request gives a maximum distance of 4
        // and there are five records, so neither a distance search nor sampling has anything to
        // say in between.
        EXPECT_NE(run.output.find(" Reading data ...\n Calculating  ...\n"), std::string::npos)
            << run.output;
        // at(0) throws on an empty table, where an index would be undefined behaviour. The first
        // line holds the number of lag classes kept.
        EXPECT_EQ(testing::numbersOf(testing::linesOf(folder.read("variogram")).at(0)),
                  std::vector<double>{2});
        const auto fitted = testing::linesOf(folder.read("variofitted"));
        ASSERT_FALSE(fitted.empty());
        // The file opens with the code of its first model block, right-aligned.
        EXPECT_EQ(fitted.front(), "            1");
    }
}

// Every regular file in the folder with its bytes, but the captured console.
std::map<std::string, std::string> inputFiles(const kestro::files::testing::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // is_symlink has to come first: is_regular_file follows links, so it would count a link to
        // a file as a file and can throw on a loop of links. Named pipes and folders are left out
        // because they cannot be read as files here.
        if (entry.is_symlink() || !entry.is_regular_file() || name == "console.txt") continue;
        files[name] = folder.read(name);
    }
    return files;
}

TEST_F(PairstatProgram, OutputsThatAreInputsOrNoFilesStopWithEveryFileKept) {
    namespace fs = std::filesystem;
    using Folder = kestro::files::testing::TempFolder;
    struct Case {
        const char* name;
        std::string dataFile;  // line 1 of variogen
        std::function<void(const Folder&)> prepare;
        std::string message;
    };
    const auto dataAs = [](const char* name) {
        // The inner function captures the name by value, because it is called long after dataAs
        // has returned.
        return [name](const Folder& f) { f.write(name, kFivePoints); };
    };
    // The middle part of the messages; the cases put the input's name before it and the remedy
    // after it. The remedy differs: a data file can be renamed, while the request's name is fixed,
    // so there the output has to go.
    const std::string lagTable = " is also the lag table file variogram that pairstat writes; ";
    const std::string fitted = " is also the fitted models file variofitted that pairstat writes; ";
    const std::vector<Case> cases = {
        {"data file named variogram", "variogram", dataAs("variogram"),
         " Error, the data file variogram" + lagTable + "give the data file another name"},
        {"data file named variofitted", "variofitted", dataAs("variofitted"),
         " Error, the data file variofitted" + fitted + "give the data file another name"},
        {"data file by another path", "./variogram", dataAs("variogram"),
         " Error, the data file ./variogram" + lagTable + "give the data file another name"},
        {"variofitted a link to the data", "points.txt",
         [](const Folder& f) { fs::create_symlink("points.txt", f.file("variofitted")); },
         " Error, the data file points.txt" + fitted + "give the data file another name"},
        {"variogram a hard link of the data", "points.txt",
         [](const Folder& f) { fs::create_hard_link(f.file("points.txt"), f.file("variogram")); },
         " Error, the data file points.txt" + lagTable + "give the data file another name"},
        {"variogram a link to the request", "points.txt",
         [](const Folder& f) { fs::create_symlink("variogen", f.file("variogram")); },
         " Error, the request file variogen" + lagTable + "remove variogram from the folder"},
        {"both outputs one file", "points.txt",
         [](const Folder& f) {
             // The table must be a real file with the link pointing at it, so that two different
             // names lead to the same bytes.
             f.write("variogram", "an earlier table\n");
             fs::create_symlink("variogram", f.file("variofitted"));
         },
         " Error, variogram and variofitted are one file; remove them from the folder"},
        {"variogram a folder", "points.txt",
         [](const Folder& f) {
             // The folder gets a file inside, so it is not empty and a plain remove or a rename of
             // a file onto it would fail.
             fs::create_directory(f.file("variogram"));
             f.write("variogram/keep.txt", "kept\n");
         },
         " Error, variogram in this folder is a folder, not a file; remove it"},
        {"variofitted a link loop", "points.txt",
         [](const Folder& f) {
             // Each link names the other, so following either never ends at a file. A link may be
             // created before its target exists, which lets the first one be made.
             fs::create_symlink("loop", f.file("variofitted"));
             fs::create_symlink("variofitted", f.file("loop"));
         },
         " Error, variofitted in this folder is a loop of symbolic links, not a file; remove it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        folder.write("points.txt", kFivePoints);
        folder.write("variogen", c.dataFile + "\n3 1 2 3\n-99\n4 3\n0\n");
        // Runs after both inputs are written, because a hard link can be made only to a file that
        // exists.
        c.prepare(folder);
        // Taken after prepare, so that the files a case adds are held to the same rule as the
        // inputs.
        const auto before = inputFiles(folder);
        const ProgramRun run = runPairstat(folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message + "\n" + kPrompt), std::string::npos) << run.output;
        // The refusal has to come before the data intake starts, not after the work is done.
        EXPECT_EQ(run.output.find("Reading data"), std::string::npos) << run.output;
        EXPECT_EQ(inputFiles(folder), before);
    }
}

TEST_F(PairstatProgram, ANamedPipeAtAnOutputsNameIsLeftAlone) {
    for (const char* name : {"variogram", "variofitted"}) {
        SCOPED_TRACE(name);
        kestro::files::testing::TempFolder folder;
        writeFivePointRequest(folder);
        // Opening a pipe for writing blocks until it has a reader. With one in place, a run that
        // opened the pipe would go on and fail the checks below instead of hanging.
        kestro::files::testing::FifoWithReader fifo(folder.file(name));
        ASSERT_TRUE(fifo.made());
        const ProgramRun run = runPairstat(folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(std::string(" Error, ") + name +
                                  " in this folder is a named pipe (FIFO), not a file; remove it\n" + kPrompt),
                  std::string::npos)
            << run.output;
        // A finished temporary file renamed onto this name would have put a regular file in place
        // of the pipe.
        EXPECT_TRUE(kestro::files::testing::isFifo(folder.file(name)));
    }
}

}  // namespace
}  // namespace kestro::pairstat
