// The built engine on inputs it cannot use: numbers that no 32-bit real holds,
// a grid file without points, files that are no text of lines (/dev/zero, a
// line of megabytes), folders and named pipes given as inputs or standing at
// the optional model description's name (or a device there), and many
// records at one location. Each stops with exit code 1 and a message naming
// the file and, where there is one, the line; nothing runs away in time or
// memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::TempFolder;

const std::string kEngine = std::string(KESTRO_BIN_DIR) + "/KestroEngine";

// A control file as the front end writes it, for data.txt with four columns
// (x, y, value and one more); `gridFile` turns the grid file on.
std::string controlFile(const std::string& gridFile = "") {
    return "$kcf\r\ntitle= 'Refused input'\r\ndatfil= 'data.txt'\r\noutdir= ''\r\nrepfil= 'report.txt'\r\n"
           "outfil= 'kriged.txt'\r\nparfil= 'parameter.txt'\r\nnumcol= 4 \r\nicol_x= 1 \r\nicol_y= 2 \r\n"
           "icol_z= 3 \r\njordkrg= 1 \r\njpntkrg= 1 \r\njlockrg= 0 \r\nnest= 10 \r\ndstinc= 2 \r\n"
           "valmis= -9999 \r\nminpts= 2 \r\nmaxpts= 20 \r\nisomod= 1 \r\nmodtyp= 1 \r\njcomvar= 0 \r\n"
           "nlag= 10 \r\ntolag= 50 \r\niwei= 1 \r\nCO= 0 \r\nC1= 1 \r\nA1= 10 \r\nAlfa= 1 \r\n"
           "xside= 10 \r\nyside= 10 \r\nigrids= " +
           std::string(gridFile.empty() ? "0" : "1") + " \r\ngridfile='" + gridFile + "'\r\n$end\r\n";
}

// Thirty records on a 6 x 5 lattice, a header line first; the fourth column is not used.
std::string dataRecords() {
    std::string text = "east north value spare\n";
    for (int i = 0; i < 30; ++i)
        text += std::to_string(2 * (i % 6)) + " " + std::to_string(2 * (i / 6)) + " " + std::to_string(1 + i % 7) +
                " 0\n";
    return text;
}

// The data with `record` as line 5 (after the header and three records).
std::string dataWith(const std::string& record) {
    std::string text = dataRecords();
    std::size_t position = 0;
    for (int line = 0; line < 4; ++line) position = text.find('\n', position) + 1;
    return text.insert(position, record + "\n");
}

// A file of `count` characters and no line end, as a binary file may be.
std::string endlessLine(std::size_t count) { return std::string(count, '7'); }

const std::string kTooLong = " is longer than 1048576 characters";
const std::string kNotFit = " does not fit a 32-bit real (at most 3.4028235e+38 in magnitude)";

struct Case {
    const char* name;
    std::function<void(const TempFolder&)> prepare;  // after the good control file and data are written
    std::string argument;                            // the engine's one argument
    int exitCode;
    std::string message;                             // a line the run shows; empty for a good run
};

void writeData(const TempFolder& folder, const std::string& text) { folder.write("data.txt", text); }

std::vector<Case> cases() {
    const auto data = [](std::string text) {
        return [text](const TempFolder& folder) { writeData(folder, text); };
    };
    const auto grid = [](std::string text) {
        return [text](const TempFolder& folder) {
            folder.write("control.txt", controlFile("grid.txt"));
            folder.write("grid.txt", text);
        };
    };
    const auto linkTo = [](std::string name, std::string target) {
        return [name, target](const TempFolder& folder) {
            fs::remove(folder.file(name));
            fs::create_symlink(target, folder.file(name));
        };
    };
    const std::string valueAdvice = "; correct the record, or give it a value at or below VALMIS to drop it";
    return {
        {"a value of 1e39", data(dataWith("3 3 1e39 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the value in column 3 (1e+39)" + kNotFit + valueAdvice},
        {"a value written inf", data(dataWith("3 3 inf 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the value in column 3 (inf)" + kNotFit + valueAdvice},
        {"a value written NaN", data(dataWith("3 3 NaN 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the value in column 3 (nan)" + kNotFit + valueAdvice},
        {"a value beyond 64 bits", data(dataWith("3 3 1E400 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the value in column 3 (inf)" + kNotFit + valueAdvice},
        {"an x of 1e300", data(dataWith("1e300 3 2 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the x coordinate in column 1 (1e+300)" + kNotFit + valueAdvice},
        {"a y of -Infinity", data(dataWith("3 -Infinity 2 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the y coordinate in column 2 (-inf)" + kNotFit + valueAdvice},
        // Below VALMIS a record is missing, whatever its size: dropped before it is judged.
        {"a missing value of -1e39", data(dataWith("3 3 -1e39 0")), "control.txt", 0, ""},
        {"a missing value with an x of inf", data(dataWith("inf 3 -1e39 0")), "control.txt", 0, ""},
        {"NaN in a column not used", data(dataWith("3 3 2 NaN")), "control.txt", 0, ""},
        // Each number fits, but not the span of the coordinates.
        {"x from -3e38 to 3e38", data("-3e38 0 1 0\n" + dataRecords() + "3e38 0 2 0\n"), "control.txt", 1,
         " ERROR - data.txt: the coordinates spread wider than a 32-bit real holds; shift or rescale them (for "
         "example to other units)"},
        // The kriged output could not write them, so they never reach the variance.
        {"values from -3e38 to 3e38", data(dataWith("3 3 3e38 0\n5 5 -3e38 0")), "control.txt", 1,
         " ERROR - data.txt, line 5: the value in column 3 (3e+38) is more than the kriged output can write"},
        {"a grid coordinate of 1e39", grid("1 1\n3 3\n5 1e39\n"), "control.txt", 1,
         " ERROR - grid.txt, line 3: the y coordinate (1e+39)" + kNotFit + "; correct the grid file (GRIDFILE)"},
        {"a grid file of words", grid("x y\nno points here\n"), "control.txt", 1,
         " ERROR - grid.txt: no line of the grid file (GRIDFILE) reads as an x, y pair, so there is no point to "
         "predict at; check the grid file"},
        {"an empty grid file", grid(""), "control.txt", 1,
         " ERROR - grid.txt: no line of the grid file (GRIDFILE) reads as an x, y pair"},
        {"the grid file /dev/null",
         [](const TempFolder& folder) {
             folder.write("control.txt", controlFile("null.txt"));
             fs::create_symlink("/dev/null", folder.file("null.txt"));
         },
         "control.txt", 1, " ERROR - null.txt: no line of the grid file (GRIDFILE) reads as an x, y pair"},
        {"the grid file /dev/zero",
         [](const TempFolder& folder) {
             folder.write("control.txt", controlFile("zero.txt"));
             fs::create_symlink("/dev/zero", folder.file("zero.txt"));
         },
         "control.txt", 1,
         " I/O error: zero.txt: line 1" + kTooLong +
             "; the grid file (GRIDFILE) must be a text file of x, y pairs, one a line"},
        {"the grid file a folder",
         [](const TempFolder& folder) {
             folder.write("control.txt", controlFile("grids"));
             fs::create_directory(folder.file("grids"));
         },
         "control.txt", 1, " I/O error: grids is a folder, not a file; set GRIDFILE to the grid file itself"},
        {"the grid file a named pipe",
         [](const TempFolder& folder) {
             folder.write("control.txt", controlFile("grid.pipe"));
             ::mkfifo(folder.file("grid.pipe").c_str(), 0644);
         },
         "control.txt", 1,
         " I/O error: grid.pipe is a named pipe (FIFO), not a file; set GRIDFILE to the grid file itself"},
        {"the data file /dev/zero", linkTo("data.txt", "/dev/zero"), "control.txt", 1,
         " I/O error: data.txt: line 1" + kTooLong +
             "; the data file (DATFIL) must be a text file of records, one a line"},
        {"a data line of 2 MB", data(dataWith(endlessLine(2'000'000))), "control.txt", 1,
         " I/O error: data.txt: line 5" + kTooLong},
        {"the data file a folder",
         [](const TempFolder& folder) {
             fs::remove(folder.file("data.txt"));
             fs::create_directory(folder.file("data.txt"));
         },
         "control.txt", 1, " I/O error: data.txt is a folder, not a file; set DATFIL to the data file itself"},
        {"the data file a named pipe",
         [](const TempFolder& folder) {
             fs::remove(folder.file("data.txt"));
             ::mkfifo(folder.file("data.txt").c_str(), 0644);
         },
         "control.txt", 1,
         " I/O error: data.txt is a named pipe (FIFO), not a file; set DATFIL to the data file itself"},
        {"the control file a folder", [](const TempFolder& folder) { fs::create_directory(folder.file("runs")); },
         "runs", 1, " I/O error: runs is a folder, not a file; give the name of the control file itself"},
        {"the control file /dev/zero", linkTo("zero.txt", "/dev/zero"), "zero.txt", 1,
         " I/O error: zero.txt, line 1: the line" + kTooLong + "; this is not a control file"},
        {"a control line of 2 MB",
         [](const TempFolder& folder) {
             folder.write("long.txt", "$kcf\r\ntitle= 'x'\r\n" + endlessLine(2'000'000) + "\r\n$end\r\n");
         },
         "long.txt", 1, " I/O error: long.txt, line 3: the line" + kTooLong},
        {"the pointer file /dev/zero", linkTo("kestro.ini", "/dev/zero"), "kestro.ini", 1,
         " I/O error: kestro.ini: line 1" + kTooLong + "; it should hold the name of a control file"},
        // The optional model description is read only as a file: a named pipe
        // would hold the run for ever, /dev/urandom would grow its report without end.
        {"the model description a named pipe",
         [](const TempFolder& folder) { ::mkfifo(folder.file("model.kpx").c_str(), 0644); }, "control.txt", 1,
         " ERROR - model.kpx in the output directory is a named pipe (FIFO), not a file; remove it or choose "
         "another OUTDIR"},
        {"the model description /dev/urandom", linkTo("model.kpx", "/dev/urandom"), "control.txt", 1,
         " ERROR - model.kpx in the output directory is a character device, not a file; remove it or choose "
         "another OUTDIR"},
        {"the model description a folder",
         [](const TempFolder& folder) { fs::create_directory(folder.file("model.kpx")); }, "control.txt", 1,
         " ERROR - model.kpx in the output directory is a folder, not a file; remove it or choose another OUTDIR"},
    };
}

class EngineRefusesInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }
};

TEST_F(EngineRefusesInput, EachCaseEndsWithItsMessageQuicklyAndInLittleMemory) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("control.txt", controlFile());
        writeData(folder, dataRecords());
        folder.write("kestro.ini", "control.txt\r\n");
        c.prepare(folder);
        const kestro::files::testing::ProgramEnd run = kestro::files::testing::runProgramIn(
            kEngine, folder.path(),
            {.arguments = {c.argument}, .environment = {"KESTRO_HEADLESS=1"}, .errorsInOutput = true});
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.message.empty()) {
            EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("I/O error"), std::string::npos) << run.output;
            const std::string kriged = folder.read("kriged.txt");
            EXPECT_EQ(kriged.find("nan"), std::string::npos);
            EXPECT_EQ(kriged.find("inf"), std::string::npos);
        } else {
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        }
        if (kestro::files::testing::kMemoryIsMeasured) {
            EXPECT_LT(run.peakKilobytes, 100 * 1024);
        }
    }
}

TEST_F(EngineRefusesInput, ManyRecordsAtOneLocationReachTheirMessage) {
    TempFolder folder;
    folder.write("control.txt", controlFile());
    std::string text;
    text.reserve(200'000 * 12);
    for (int i = 0; i < 200'000; ++i) text += "5 7 " + std::to_string(1 + i % 13) + " 0\n";
    writeData(folder, text);
    const kestro::files::testing::ProgramEnd run = kestro::files::testing::runProgramIn(
        kEngine, folder.path(),
        {.arguments = {"control.txt"}, .environment = {"KESTRO_HEADLESS=1"}, .errorsInOutput = true});
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(" ERROR - data.txt: all kept records lie at one location; kriging needs at least two "
                              "distinct points"),
              std::string::npos)
        << run.output;
    // One merged group: the location, and the mean of 1, 2, ..., 13 taken in
    // turn 200,000 times: (15384 x 91 + 36) / 200000 = 6.9999.
    const std::string report = folder.read("report.txt");
    EXPECT_NE(report.find("Duplicate point at X, Y           5.0000           7.0000\n"
                          "          Averaged :           6.9999\n"),
              std::string::npos)
        << report;
}

}  // namespace
