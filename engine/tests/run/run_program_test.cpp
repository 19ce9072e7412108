/*
 * Starts the built engine as a separate process and judges it by its exit code, its console text
 * and the files it leaves. Each test first writes data, a control file and, where needed, a
 * pointer file into the fixture's folder, then calls runEngine, which feeds standard input from a
 * file and captures both output streams. The input files must be in place before that call. The
 * tests cover the ways of naming a control file, a question answered from standard input, and
 * stops that must give a failure code.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"

using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using kestro::files::testing::TempFolder;

namespace {

const std::string kEngine = std::string(KESTRO_BIN_DIR) + "/KestroEngine";

// Neither argument is checked, so a test can ask for a column count the engine refuses. The exact
// spelling matters, including the blank after "dstinc= 1", because a later test searches this text
// for the pieces it replaces.
std::string controlFile(const std::string& datfil, int numcol) {
    return "$kcf\r\ntitle= 'Headless run'\r\ndatfil= '" + datfil +
           "'\r\noutdir= ''\r\nrepfil= 'report.txt'\r\noutfil= 'kriged.txt'\r\nparfil= 'parameter.txt'\r\n"
           "numcol= " + std::to_string(numcol) +
           " \r\nicol_x= 1 \r\nicol_y= 2 \r\nicol_z= 3 \r\njordkrg= 1 \r\njpntkrg= 1 \r\njlockrg= 0 \r\n"
           "nest= 10 \r\ndstinc= 1 \r\nvalmis= -9999 \r\nminpts= 2 \r\nmaxpts= 50 \r\nisomod= 1 \r\n"
           "modtyp= 2 \r\njcomvar= 1 \r\nnlag= 10 \r\ntolag= 50 \r\niwei= 1 \r\nCO= 0 \r\nC1= 1 \r\n"
           "A1= 10 \r\nAlfa= 1 \r\nxside= 10 \r\nyside= 10 \r\nigrids= 0 \r\ngridfile=''\r\n$end\r\n";
}

// Runs the engine headless in `folder` with `input` as its standard input.
struct Ran {
    int exitCode = -1;
    std::string output;
};
// The arguments go into the command unquoted, so the shell splits them at blanks and an empty
// string starts the engine with none. Each call replaces stdin.txt and stdout.txt, so the result
// holds that run's text alone.
Ran runEngine(const TempFolder& folder, const std::string& arguments, const std::string& input) {
    writeFile(folder.file("stdin.txt"), input);
    const std::string command = "cd '" + folder.path().string() + "' && KESTRO_HEADLESS=1 '" + kEngine + "' " +
                                arguments + " < stdin.txt > stdout.txt 2>&1";
    const int status = std::system(command.c_str());
    Ran ran;
    // Decodes the wait status; -1 stands for a shell that did not exit normally.
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.output = readFile(folder.file("stdout.txt"));
    return ran;
}

// Fills rows of 100 points at unit spacing, so no two records share a position, and the values
// cycle through 1 to 13. Record 5000 reads "0 50 9"; up to 100 records all lie on the line y = 0.
std::string records(int count) {
    std::string text = "east north value\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i % 100) + " " + std::to_string(i / 100) + " " + std::to_string(1 + i % 13) + "\n";
    return text;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(Program, PointerFileRunEndsWithTheFinishedQuestion) {
    writeFile(folder.file("data.txt"), records(40));
    writeFile(folder.file("control.txt"), controlFile("data.txt", 3));
    writeFile(folder.file("kestro.ini"), "control.txt\r\n");
    // The argument is the pointer file, whose one line names the control file. Standard input is
    // empty, so the closing question meets end of file and the run must still exit with 0.
    const Ran ran = runEngine(folder, "kestro.ini", "");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_NE(ran.output.find("Program Finished "), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("         Reading & Sorting Data ..."), std::string::npos);
    EXPECT_NE(readFile(folder.file("report.txt")).find("GENERAL MEAN"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.file("kriged.txt")));
}

TEST_F(Program, TypedControlFileNameComesFromStandardInput) {
    std::filesystem::create_directories(folder.file("runs"));
    writeFile(folder.file("runs/data.txt"), records(40));
    // The engine starts one folder above the control file, so the data file is named by its path
    // through the temporary folder instead of by its bare name.
    writeFile(folder.file("runs/control.txt"), controlFile(folder.file("runs/data.txt"), 3));
    const Ran ran = runEngine(folder, "", "runs/control.txt\n");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_NE(ran.output.find(" Please enter the name of a control file"), std::string::npos);
}

TEST_F(Program, QuestionOnManyRecordsIsAnsweredFromStandardInput) {
    // 5001 is the smallest count above the limit of 5000 that brings up the question.
    writeFile(folder.file("data.txt"), records(5001));
    writeFile(folder.file("control.txt"), controlFile("data.txt", 3));
    const Ran ran = runEngine(folder, "control.txt", "n\n");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_NE(ran.output.find("No. of Data > 5000, It is recommended to use Local Variogram.    Doyou want to "
                              "use Local Variogram? "),
              std::string::npos)
        << ran.output;
}

TEST_F(Program, StopsExitWithAFailureCode) {
    writeFile(folder.file("data.txt"), records(40));
    writeFile(folder.file("control.txt"), controlFile("data.txt", 301));
    const Ran columns = runEngine(folder, "control.txt", "");
    EXPECT_NE(columns.exitCode, 0);
    EXPECT_NE(columns.output.find(" No. of data columns sould be less than 300"), std::string::npos);
    // No report may exist, so the stop has to come before the engine creates its output.
    EXPECT_FALSE(std::filesystem::exists(folder.file("report.txt")));

    // A fraction given for an integer key makes the reading of the control file itself fail.
    writeFile(folder.file("bad.txt"), "$kcf\r\nnumcol= 2.5 \r\n$end\r\n");
    const Ran syntax = runEngine(folder, "bad.txt", "");
    EXPECT_NE(syntax.exitCode, 0);
    EXPECT_NE(syntax.output.find("I/O error"), std::string::npos) << syntax.output;
}

TEST_F(Program, AnOutputOverAnInputAMissingOutputFolderOrARunawayGridExitWithAFailureCode) {
    struct Case {
        const char* name;
        std::string from, to;  // a change to the control file
        std::string message;
    };
    const Case cases[] = {
        {"kriged output over the control file", "outfil= 'kriged.txt'", "outfil= 'control.txt'",
         " ERROR - OUTFIL names the control file control.txt; choose another kriged output file name"},
        {"report over the pointer file", "repfil= 'report.txt'", "repfil= 'kestro.ini'",
         " ERROR - REPFIL names the pointer file kestro.ini; choose another report file name"},
        {"an output folder that does not exist", "outdir= ''", "outdir= 'results'",
         " ERROR - OUTDIR names the folder results, which does not exist; create it, or set OUTDIR to an "
         "existing folder in the control file"},
        {"a grid spacing of 1E-30", "dstinc= 1 ", "dstinc= 1E-30 ",
         " ERROR - DSTINC = 1e-30 over the interpolation rectangle X 0 to 99, Y 0 to 0 gives 9.9e+31 columns x "
         "1 rows = 9.9e+31 prediction points, more than the kriged output can number (9999999999); choose a "
         "larger DSTINC or a smaller rectangle (JSETINT, XLINT, XHINT, YLINT, YHINT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string control = controlFile("data.txt", 3);
        // The searched text must occur in the control file: otherwise find gives npos and replace
        // throws std::out_of_range.
        control.replace(control.find(c.from), c.from.size(), c.to);
        // A hundred records span X 0 to 99 at Y 0, the rectangle quoted in the grid message: 99 /
        // 1e-30 gives 9.9e31 columns, and the zero height gives one row.
        writeFile(folder.file("data.txt"), records(100));
        writeFile(folder.file("control.txt"), control);
        writeFile(folder.file("kestro.ini"), "control.txt\r\n");
        const Ran ran = runEngine(folder, "kestro.ini", "");
        EXPECT_EQ(ran.exitCode, 1) << ran.output;
        EXPECT_NE(ran.output.find(c.message + "\n"), std::string::npos) << ran.output;
        // A refused run must leave its inputs byte for byte as written, above all where an output
        // name points at one of them.
        EXPECT_EQ(readFile(folder.file("control.txt")), control);
        EXPECT_EQ(readFile(folder.file("kestro.ini")), "control.txt\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.kov")));
        // The cases share one folder, so outputs are cleared before the next one; remove does not
        // fail on a file that is absent.
        std::filesystem::remove(folder.file("report.txt"));
        std::filesystem::remove(folder.file("kriged.txt"));
    }
}
