/*
 * Runs the whole engine against a scripted window session and a temporary folder, then checks the
 * exit code, what the window showed and the files written. The fixture holds the control keys: a
 * test changes them with set, writes them out with writeControl, and only then starts the run. The
 * way the control file's name was found, by argument, pointer file or question, decides how the
 * program closes. The last two tests call one stage function directly, without a run.
 */
#include <gtest/gtest.h>

#include "engine/core/stages/global_variogram.hpp"
#include "engine/core/stages/run_files.hpp"
#include "engine/testing/run_fixture.hpp"

using kestro::engine::testing::readFile;
using kestro::engine::testing::RunFixture;
using kestro::engine::testing::writeFile;
using kestro::ui::ExitMode;

namespace {

// The text a report must open with under the fixture's fixed clock. Single digits are padded with
// a blank, not a zero, hence "4: 5: 9".
std::string bannerAndHead() {
    return "     Date:  7/12/2026                    Time:  4: 5: 9\n"
           "\n";
}

}  // namespace

using RunStart = RunFixture;

// A control file named directly on the command line needs no question and closes at once, yet the
// exit question's text is still set.
TEST_F(RunStart, DirectControlFileRunsAndClosesAtOnce) {
    writeControl();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(session.windowTitle, "KESTRO");
    EXPECT_EQ(session.windowRows, 40);
    EXPECT_EQ(session.windowColumns, 110);
    EXPECT_FALSE(session.aboutText.empty());
    EXPECT_EQ(session.exitMode, ExitMode::CloseAtOnce);
    EXPECT_EQ(session.exitQuestion, "Program Finished ");
    EXPECT_EQ(session.valuesAsked, 0);

    const std::string report = readFile(folder.file("report.txt"));
    // rfind with position 0 can match only at the very start, so the result 0 means the report
    // begins with this text.
    EXPECT_EQ(report.rfind(bannerAndHead(), 0), 0u) << report;
    EXPECT_NE(report.find("\n\n          Six points\n\n          ORDINARY KRIGING\n"), std::string::npos);
    // The name is padded to a fixed width: 8 characters of data.txt and 192 blanks make 200.
    EXPECT_NE(report.find("\n  Data File :data.txt" + std::string(192, ' ') + "\n"), std::string::npos);
    EXPECT_NE(report.find("          Duplicate point at X, Y           0.0000          10.0000\n"
                          "          Averaged :           4.0000\n"),
              std::string::npos);
    // Five points after merging: 1, 2, 4 (mean of 3 and 5), 4, 9.
    // Mean 4, variance (9 + 4 + 0 + 0 + 25) / 4 = 9.5; min and max of the values as read.
    const std::string statistics =
        "\n"
        "          GENERAL MEAN . . .          4.0000\n"
        "          VARIANCE   . . . .          9.5000\n"
        "          Min        . . . .          1.0000\n"
        "          Max        . . . .          9.0000\n"
        "\n";
    // Searched as one block, so the order of the four lines and the blank lines around them count
    // too. The variance divides by one less than the five merged points; 38 / 5 would give 7.6
    // instead of 9.5.
    EXPECT_NE(report.find(statistics), std::string::npos) << report;
    EXPECT_TRUE(session.hasLine("          GENERAL MEAN . . .          4.0000"));
    EXPECT_TRUE(session.hasLine("          Six points"));
    EXPECT_TRUE(session.hasLine("     Date:  7/12/2026                    Time:  4: 5: 9"));

    // The headings are aligned at their right ends: X ends in column 19, Y in 41, Predicted in 63
    // and SE_Pred in 85, each 22 after the one before.
    const std::string header = "     No" + std::string(11, ' ') + "X" + std::string(21, ' ') + "Y" +
                               std::string(13, ' ') + "Predicted" + std::string(15, ' ') + "SE_Pred\n";
    EXPECT_EQ(readFile(folder.file("kriged.txt")).rfind(header, 0), 0u);
}

TEST_F(RunStart, SimpleKrigingIsNamedInTheReport) {
    set("jordkrg", "0");
    writeControl();
    EXPECT_EQ(run(), 0);
    EXPECT_NE(readFile(folder.file("report.txt")).find("\n          SIMPLE KRIGING\n"), std::string::npos);
}

// With kestro.ini as the argument, the control file's name is read from that file. An unquoted
// name ends at a blank or the line end, a carriage return included; quotes let a name contain
// blanks. This route asks before closing, unlike a control file given directly.
TEST_F(RunStart, PointerFileNamesTheControlFileAndAsksToClose) {
    struct Case {
        const char* name;
        std::string pointer;
        std::string controlPath;
    };
    const Case cases[] = {
        {"plain", "control.txt\n", "control.txt"},
        {"blank ends the name", "control.txt extra words\n", "control.txt"},
        {"slash belongs to the name", "sub/control.txt\r\n", "sub/control.txt"},
        {"quoted with a blank", "'my runs/control.txt'\n", "my runs/control.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(folder.file("sub"));
        std::filesystem::create_directories(folder.file("my runs"));
        set("datfil", "'" + folder.file("data.txt").string() + "'");
        writeControl(c.controlPath);
        writeFile(folder.file("kestro.ini"), c.pointer);
        // A new session for each case, so an exit mode or question left by an earlier case cannot
        // satisfy the checks.
        kestro::ui::testing::FakeSession fresh;
        EXPECT_EQ(kestro::engine::runEngine(fresh, {"kestro.ini"}, kestro::engine::testing::fixedClock()), 0);
        EXPECT_EQ(fresh.exitMode, ExitMode::AskToClose);
        EXPECT_EQ(fresh.exitQuestion, "Program Finished ");
        // Removed so that a later case cannot pass by reading the control file of an earlier one.
        std::filesystem::remove(folder.file(c.controlPath));
    }
}

// Each argument list here fails to give a usable control file, so the user is asked once. A
// missing file given as the argument leads to the question rather than to a stop, and blanks
// around the typed name are dropped.
TEST_F(RunStart, AsksForTheNameWhenTheArgumentsGiveNone) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string typed;
    };
    const Case cases[] = {
        {"no argument", {}, "control.txt"},
        {"two arguments", {"control.txt", "more"}, "control.txt"},
        {"pointer name in other case", {"KESTRO.INI"}, "control.txt"},
        {"missing control file", {"absent.txt"}, "  sub/control.txt  "},
    };
    std::filesystem::create_directories(folder.file("sub"));
    set("datfil", "'" + folder.file("data.txt").string() + "'");
    writeControl();
    writeControl("sub/control.txt");
    // The pointer file names a file that is not there, so following it could not lead to either of
    // the control files written above.
    writeFile(folder.file("kestro.ini"), "nothing.txt\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::ui::testing::FakeSession asked;
        asked.typedValues.push_back(c.typed);
        EXPECT_EQ(kestro::engine::runEngine(asked, c.arguments, kestro::engine::testing::fixedClock()), 0);
        EXPECT_EQ(asked.valuesAsked, 1);
        EXPECT_TRUE(asked.hasLine(" Please enter the name of a control file"));
        EXPECT_EQ(asked.exitMode, ExitMode::AskToClose);
    }
}

// Lines that are empty or hold only blanks are read and passed over: three values are taken, but
// the question is printed once.
TEST_F(RunStart, TypedLinesWithoutAValueAreSkippedUntilANameComes) {
    writeControl();
    session.typedValues = {"", "   ", "control.txt"};
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(session.valuesAsked, 3);
    int questions = 0;
    // Each comparison adds 0 or 1, so the sum is the number of times the question was shown.
    for (const auto& line : session.text.lines) questions += line == " Please enter the name of a control file";
    EXPECT_EQ(questions, 1);
}

TEST_F(RunStart, OutputDirectoryHoldsTheFilesAndTheDataFileIsFoundThere) {
    std::filesystem::create_directories(folder.file("out"));
    writeFile(folder.file("out/data.txt"), kestro::engine::testing::kSmallData);
    // With the copy in the start folder gone, the relative data file name can only be found in the
    // output folder.
    std::filesystem::remove(folder.file("data.txt"));
    set("outdir", "'" + folder.file("out").string() + "'");
    writeControl();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(exists("out/report.txt"));
    EXPECT_TRUE(exists("out/kriged.txt"));
    EXPECT_FALSE(exists("report.txt"));
}

// An OUTDIR the run cannot enter stops it before any output file, with a
// message that names the folder, rather than leaving the files elsewhere.
TEST_F(RunStart, OutputDirectoryThatCannotBeEnteredStopsTheRun) {
    std::filesystem::create_directories(folder.file("out"));
    struct Case {
        const char* name;
        std::string OUTDIR;
        std::string message;
    };
    // The file itself is reported as not a folder, but a path below it as not existing.
    const Case cases[] = {
        {"no such folder", folder.file("no such folder"),
         " ERROR - OUTDIR names the folder " + folder.file("no such folder").string() +
             ", which does not exist; create it, or set OUTDIR to an existing folder in the control file"},
        {"relative, below a missing folder", "missing/out",
         " ERROR - OUTDIR names the folder missing/out, which does not exist; create it, or set OUTDIR to an "
         "existing folder in the control file"},
        {"a file", "data.txt",
         " ERROR - OUTDIR names the folder data.txt, which is not a folder; set OUTDIR to a folder in the "
         "control file"},
        {"below a file", "data.txt/out",
         " ERROR - OUTDIR names the folder data.txt/out, which does not exist; create it, or set OUTDIR to an "
         "existing folder in the control file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("outdir", "'" + c.OUTDIR + "'");
        writeControl();
        kestro::ui::testing::FakeSession stopped;
        EXPECT_EQ(kestro::engine::runEngine(stopped, {"control.txt"}, kestro::engine::testing::fixedClock()), 1);
        EXPECT_TRUE(stopped.hasLine(c.message)) << kestro::engine::testing::lastLine(stopped.text.lines);
        EXPECT_FALSE(stopped.exitQuestion.has_value());
        // A refused OUTDIR must leave the current directory as it was; the next case opens
        // control.txt by a relative name.
        EXPECT_EQ(std::filesystem::current_path(), folder.path());
        for (const char* file : {"report.txt", "kriged.txt", "out.kov", "out/report.txt", "out/kriged.txt"})
            EXPECT_FALSE(exists(file)) << file;
    }
}

// A folder that exists but refuses entry (which a test running as root
// cannot arrange) is named with the system's reason.
TEST(OutputDirectory, AFolderThatRefusesEntryIsNamedWithTheReason) {
    kestro::files::testing::TempFolder folder;
    // The error code is handed in, so the message can be checked on a folder that is in fact open
    // to the test.
    const std::string message = kestro::engine::outputDirectoryProblem(
        folder.path().string(), std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(message, "OUTDIR names the folder " + folder.path().string() +
                           ", which cannot be entered (Permission denied); check its permissions, or set "
                           "OUTDIR to another folder in the control file");
}

TEST(RunSeed, GeneratorIsSeededFromTheStartClock) {
    kestro::ui::testing::FakeSession session;
    kestro::engine::RunContext context(session);
    context.startClock = kestro::engine::testing::fixedClock();
    ASSERT_EQ(kestro::engine::seedGenerator(context), kestro::engine::Flow::Continue);
    // (33 + 1) x 2026, 12 x (9 + 1), 7 x (5 + 1), (9 + 1) x (4 + 1)
    kestro::numeric::CombinedGenerator expected;
    // The seeds come to 68884, 120, 42 and 50. The ones added to the clock parts keep a zero hour,
    // minute or second from making a product zero.
    expected.seed(34 * 2026, 120, 42, 50);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(context.generator.next(), expected.next());
}
