/*
 * Checks the ways a run stops early and what it leaves behind. Most tests write a control file
 * with something wrong in it, run the engine with a scripted session, and look at the exit code,
 * the message and the folder. How far the run got shows in the files: a bad setting leaves no
 * report, while a data problem leaves a report that ends with the message. The last test applies
 * the setting rules directly to a run context and checks the values they adjust.
 */
#include <gtest/gtest.h>

#include "engine/core/run_state/run_context.hpp"
#include "engine/core/stages/settings_rules.hpp"
#include "engine/testing/run_fixture.hpp"

using kestro::engine::testing::readFile;
using kestro::engine::testing::RunFixture;
using kestro::engine::testing::writeFile;

using RunStops = RunFixture;

namespace {

// One control key and its value as written in the control file, so text values carry their own
// quotes.
struct KeyChange {
    std::string key, value;
};

}  // namespace

// Each case breaks one rule through a few changed keys. The run must stop before it creates an
// output file.
TEST_F(RunStops, SettingStopsShowTheirLinesAndCreateNoOutputFile) {
    struct Case {
        const char* name;
        std::vector<KeyChange> changes;
        std::vector<std::string> lines;  // exact lines expected in the text window
        std::string lineStart;           // or a line starting so (our own messages)
    };
    const std::string paddedGrid = "grid.txt" + std::string(192, ' ');
    // A NUMCOL of -4 is expected to be reported as 0. The last cases give one file two roles:
    // './report.txt' and 'sub/../data.txt' are other spellings of names already in use, so
    // comparing the names as text would miss the clash.
    const std::vector<Case> cases = {
        {"NUMCOL above 300", {{"numcol", "301"}},
         {" No. of data columns sould be less than 300", " Program terminated"}, ""},
        {"MAXPTS above 500", {{"maxpts", "501"}}, {"", "          Maximum data exceeded        500"}, ""},
        {"grid file missing", {{"igrids", "1"}, {"gridfile", "'grid.txt'"}},
         {" ERROR - grid file : " + paddedGrid + " not exist,"}, ""},
        {"NUMCOL 0", {{"numcol", "0"}}, {}, " ERROR - NUMCOL = 0"},
        {"negative NUMCOL", {{"numcol", "-4"}}, {}, " ERROR - NUMCOL = 0"},
        {"value column beyond NUMCOL", {{"icol_z", "4"}}, {}, " ERROR - ICOL_Z = 4"},
        {"x column 0", {{"icol_x", "0"}}, {}, " ERROR - ICOL_X = 0"},
        {"model 10", {{"modtyp", "10"}}, {}, " ERROR - MODTYP = 10"},
        {"model 0", {{"modtyp", "0"}}, {}, " ERROR - MODTYP = 0"},
        {"grid spacing 0", {{"dstinc", "0"}}, {}, " ERROR - DSTINC = 0"},
        {"given radius 0", {{"jsetrad", "1"}, {"radius", "0"}}, {}, " ERROR - RADIUS = 0"},
        {"MINPTS above MAXPTS", {{"minpts", "90"}, {"maxpts", "60"}}, {}, " ERROR - MINPTS = 90"},
        {"block side 0", {{"jpntkrg", "0"}, {"yside", "0"}}, {}, " ERROR - XSIDE and YSIDE"},
        {"stable model without shape", {{"modtyp", "5"}, {"Alfa", "0"}}, {}, " ERROR - ALFA must"},
        {"given range 0", {{"A1", "0"}}, {}, " ERROR - A1 must"},
        {"second range 0", {{"modtyp", "9"}, {"A2", "-1"}}, {}, " ERROR - A2 must"},
        {"anisotropy without parameters", {{"isomod", "0"}}, {}, " ERROR - PSIN and PCOS"},
        {"anisotropic model 9", {{"isomod", "0"}, {"psin", "1"}, {"pcos", "2"}, {"modtyp", "9"}}, {},
         " ERROR - MODTYP = 9"},
        {"simple kriging with a model that has no sill",
         {{"jordkrg", "0"}, {"isomod", "0"}, {"psin", "1"}, {"pcos", "2"}, {"modtyp", "6"}}, {},
         " ERROR - MODTYP = 6 with ISOMOD = 0 has no sill"},
        {"more lags than can be formed", {{"nlag", "100001"}}, {}, " ERROR - NLAG = 100001"},
        {"report over the data file", {{"repfil", "'data.txt'"}}, {},
         " ERROR - REPFIL names the data file data.txt (DATFIL); choose another report file name"},
        {"kriged output over the report", {{"outfil", "'./report.txt'"}}, {},
         " ERROR - REPFIL (report.txt) is the same file as the kriged output file ./report.txt (OUTFIL)"},
        {"parameter file over the data", {{"parfil", "'sub/../data.txt'"}}, {},
         " ERROR - PARFIL (sub/../data.txt) is the same file as the data file data.txt (DATFIL)"},
        {"default parameter file over the report", {{"parfil", "''"}, {"repfil", "'parameter.txt'"}}, {},
         " ERROR - REPFIL names the parameter file parameter.txt (PARFIL)"},
    };
    // The path sub/../data.txt leads to the data file only if sub exists.
    std::filesystem::create_directories(folder.file("sub"));
    const auto initialKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the initial keys. Otherwise changes would pile up, and the NUMCOL of
        // 301 from the first case would still be set in the later ones.
        keys = initialKeys;
        for (const auto& change : c.changes) set(change.key, change.value);
        writeControl();
        kestro::ui::testing::FakeSession stopped;
        EXPECT_NE(kestro::engine::runEngine(stopped, {"control.txt"}, kestro::engine::testing::fixedClock()), 0);
        for (const auto& line : c.lines) EXPECT_TRUE(stopped.hasLine(line)) << line;
        if (!c.lineStart.empty()) {
            EXPECT_TRUE(stopped.hasLineStarting(c.lineStart)) << kestro::engine::testing::lastLine(stopped.text.lines);
        }
        EXPECT_FALSE(exists("report.txt"));
        EXPECT_FALSE(exists("kriged.txt"));
        EXPECT_FALSE(stopped.exitQuestion.has_value());
        // Some cases name the data file as the report or parameter file; the stop must come before
        // it is overwritten.
        EXPECT_EQ(readFile(folder.file("data.txt")), kestro::engine::testing::kSmallData);
    }
}

// The counterpart of the stops at 301 and 501: a NUMCOL of 300 and a MAXPTS of 500 must run to a
// normal end.
TEST_F(RunStops, LimitsThemselvesAreAccepted) {
    // 300 numbers per record; MAXPTS 500.
    std::string data;
    for (int record = 0; record < 3; ++record) {
        // Neighbouring records differ by 7 in every column, so no two share a point. The value
        // column, 300, has index 299, and 299 % 5 is 4, which gives the values 4, 11 and 18.
        for (int column = 0; column < 300; ++column) data += std::to_string(record * 7 + column % 5) + " ";
        data += "\n";
    }
    writeFile(folder.file("wide.txt"), data);
    set("datfil", "'wide.txt'");
    set("numcol", "300");
    set("icol_z", "300");
    set("maxpts", "500");
    writeControl();
    EXPECT_EQ(run(), 0);
}

// Each text is a complete control file with one error. Reading it must fail with an I/O error line
// and one stop box that names the control file, before a report exists.
TEST_F(RunStops, ControlFileErrorsStopWithTheReport) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"fraction for an integer", "$kcf\r\nnumcol= 3.5 \r\n$end\r\n"},
        {"unknown key", "$kcf\r\nC0= 0 \r\n$end\r\n"},
        {"no end", "$kcf\r\nnumcol= 3 \r\n"},
        {"title too long", "$kcf\r\ntitle= '" + std::string(101, 'a') + "'\r\n$end\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder.file("control.txt"), c.text);
        kestro::ui::testing::FakeSession stopped;
        EXPECT_NE(kestro::engine::runEngine(stopped, {"control.txt"}, kestro::engine::testing::fixedClock()), 0);
        EXPECT_TRUE(stopped.hasLineStarting(" I/O error: "));
        // Asserted rather than expected, because the next lines read the first box.
        ASSERT_EQ(stopped.boxes.size(), 1u);
        EXPECT_EQ(stopped.boxes[0].icon, kestro::ui::Icon::Stop);
        EXPECT_NE(stopped.boxes[0].text.find("control.txt"), std::string::npos);
        EXPECT_FALSE(exists("report.txt"));
    }
}

// Three dead ends in finding the control file. A missing file given as an argument leads to a
// question, but a missing pointer file, the end of input or a wrong typed name ends the run.
TEST_F(RunStops, MissingPointerFileOrTypedNameStops) {
    EXPECT_NE(run({"kestro.ini"}), 0);
    EXPECT_TRUE(session.hasLineStarting(" I/O error: kestro.ini"));
    // The closing mode follows from the argument being the pointer file, even though that file
    // could not be read.
    EXPECT_EQ(session.exitMode, kestro::ui::ExitMode::AskToClose);

    kestro::ui::testing::FakeSession noAnswer;  // the end of input instead of a name
    EXPECT_NE(kestro::engine::runEngine(noAnswer, {}, kestro::engine::testing::fixedClock()), 0);
    EXPECT_TRUE(noAnswer.hasLine(" Please enter the name of a control file"));
    EXPECT_TRUE(noAnswer.hasLineStarting(" I/O error: "));

    kestro::ui::testing::FakeSession wrongName;  // a typed name is not checked again
    wrongName.typedValues.push_back("absent.txt");
    EXPECT_NE(kestro::engine::runEngine(wrongName, {}, kestro::engine::testing::fixedClock()), 0);
    EXPECT_TRUE(wrongName.hasLineStarting(" I/O error: "));
}

// The report is already open when the data file is looked for, so it keeps its head and ends with
// the stop message. The kriged output is not yet touched, so an earlier run's file survives.
TEST_F(RunStops, DataStopsEndTheReportWithTheirMessageAndKeepTheEarlierOutput) {
    set("datfil", "'absent.txt'");
    writeControl();
    writeFile(folder.file("kriged.txt"), "an earlier run's output\n");
    std::vector<std::string> stopMessage;
    EXPECT_NE(kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock(), &stopMessage),
              0);
    EXPECT_TRUE(session.hasLine(" ERROR - data file does not exist,"));
    // The name is padded to 200 characters: 10 of absent.txt and 190 blanks.
    const std::string padded = " data file : absent.txt" + std::string(190, ' ');
    const std::string lookedFor = " looked for " + (std::filesystem::current_path() / "absent.txt").string() +
                                  " (a relative DATFIL is taken in the output directory OUTDIR)";
    // The caller receives the same three lines, in the same order, that end the report.
    EXPECT_EQ(stopMessage, (std::vector<std::string>{padded, " ERROR - data file does not exist,", lookedFor}));
    const std::string report = readFile(folder.file("report.txt"));
    // The head, then the lines the window showed.
    EXPECT_NE(report.find("ORDINARY KRIGING\n"), std::string::npos);
    // The search is case-sensitive, so the " data file :" of the message does not match. The "Data
    // File" line is written only for a file that was found.
    EXPECT_EQ(report.find("Data File"), std::string::npos);
    // 17 is the length of "ORDINARY KRIGING" with its line end, so the comparison covers
    // everything after the head and allows nothing further.
    EXPECT_EQ(report.substr(report.find("ORDINARY KRIGING\n") + 17),
              padded + "\n ERROR - data file does not exist,\n" + lookedFor + "\n");
    EXPECT_EQ(readFile(folder.file("kriged.txt")), "an earlier run's output\n");
    // The complete list of the folder, which also shows that no summary or temporary file was
    // left.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"control.txt", "data.txt", "kriged.txt", "report.txt"}));
    EXPECT_FALSE(session.exitQuestion.has_value());

    // A heading line and a single point: the file is found and named in the report, but the run
    // stops on its contents.
    writeFile(folder.file("one.txt"), "x y z\n1 2 3\n");
    set("datfil", "'one.txt'");
    writeControl();
    kestro::ui::testing::FakeSession few;
    EXPECT_NE(kestro::engine::runEngine(few, {"control.txt"}, kestro::engine::testing::fixedClock()), 0);
    ASSERT_EQ(few.boxes.size(), 1u);
    EXPECT_EQ(few.boxes[0].text, "Error in Data file ");
    const std::string fewReport = readFile(folder.file("report.txt"));
    EXPECT_NE(fewReport.find("  Data File :one.txt"), std::string::npos);
    // The box's text is the report's last line.
    EXPECT_EQ(fewReport.substr(fewReport.size() - 21), "\n Error in Data file\n");
}

// The grid file's existence is tested before the run enters OUTDIR, but the file is opened
// afterwards. A relative name present only in the start directory therefore passes the settings
// check and fails later with an I/O error.
TEST_F(RunStops, RelativeGridFileIsTestedInTheStartDirectoryAndOpenedInTheOutputDirectory) {
    std::filesystem::create_directories(folder.file("out"));
    // The relative data file name is taken in the output folder; without this copy the run would
    // stop at the data file before reaching the grid file.
    writeFile(folder.file("out/data.txt"), kestro::engine::testing::kSmallData);
    writeFile(folder.file("grid.txt"), "1 1\n2 2\n3 3\n");  // in the start directory only
    writeFile(folder.file("out/out.kov"), "earlier run\n");
    set("outdir", "'" + folder.file("out").string() + "'");
    set("igrids", "1");
    set("gridfile", "'grid.txt'");
    writeControl();
    EXPECT_NE(run(), 0);
    EXPECT_FALSE(session.hasLineStarting(" ERROR - grid file"));
    EXPECT_TRUE(session.hasLineStarting(" I/O error: grid.txt"));
    // The run got as far as the grid file's line; no summary replaced the old one.
    EXPECT_NE(readFile(folder.file("out/report.txt")).find("\n  Grid File :grid.txt"), std::string::npos);
    EXPECT_EQ(readFile(folder.file("out/out.kov")), "earlier run\n");
}

// Shows the adjustments by example: NEST 7 becomes 14 while 8 and 10 stay, and NLAG 0 becomes 20.
// A negative PHI is raised by 3.14159 only when ISOMOD is 0, so -0.5 becomes 2.64159. The search
// is circular when ISEARCH is 0 and either ISOMOD is not 0 or ICIRCS is 1; with ISEARCH 1 it is
// not, even if ICIRCS asks for it.
TEST(SettingRules, AdjustmentsInTheirOrder) {
    struct Case {
        const char* name;
        std::int32_t NEST, NLAG, ISOMOD, ISEARCH, ICIRCS;
        float PHI;
        std::int32_t nestAfter, nlagAfter;
        float phiAfter;
        bool circular;
    };
    const Case cases[] = {
        {"front end's keys", 10, 30, 1, 0, 0, -0.5f, 10, 30, -0.5f, true},
        {"NEST 7, NLAG 0", 7, 0, 1, 0, 0, 0.0f, 14, 20, 0.0f, true},
        {"NEST 8", 8, 5, 1, 0, 0, 0.0f, 8, 5, 0.0f, true},
        {"anisotropic, negative angle", 10, 20, 0, 0, 0, -0.5f, 10, 20, -0.5f + 3.14159f, false},
        {"anisotropic, circular asked", 10, 20, 0, 0, 1, 0.25f, 10, 20, 0.25f, true},
        {"ISOMOD 2 keeps the angle", 10, 20, 2, 0, 0, -0.5f, 10, 20, -0.5f, true},
        {"ISEARCH 1", 10, 20, 1, 1, 1, 0.0f, 10, 20, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::ui::testing::FakeSession session;
        kestro::engine::RunContext run(session);
        // A reference to the run's own settings, so the checks below read the values after the
        // rules have changed them.
        auto& s = run.writableSettings();
        // Values that pass the stopping rules, so that only the adjustments are tested. PSIN and
        // PCOS are needed by the cases with ISOMOD 0.
        s.NUMCOL = 3, s.ICOL_X = 1, s.ICOL_Y = 2, s.ICOL_Z = 3, s.MODTYP = 1, s.DSTINC = 1, s.A1 = 1;
        s.JPNTKRG = 1, s.MAXPTS = 10, s.PSIN = 1, s.PCOS = 2;
        s.NEST = c.NEST, s.NLAG = c.NLAG, s.ISOMOD = c.ISOMOD, s.ISEARCH = c.ISEARCH, s.ICIRCS = c.ICIRCS;
        s.PHI = c.PHI;
        ASSERT_EQ(kestro::engine::applySettingRules(run), kestro::engine::Flow::Continue)
            << kestro::engine::testing::lastLine(session.text.lines);
        EXPECT_EQ(s.NEST, c.nestAfter);
        EXPECT_EQ(s.NLAG, c.nlagAfter);
        // Compared exactly: the expected value is the same float sum, so no tolerance is needed.
        EXPECT_EQ(s.PHI, c.phiAfter);
        EXPECT_EQ(run.switches.circularSearch, c.circular);
    }
}
