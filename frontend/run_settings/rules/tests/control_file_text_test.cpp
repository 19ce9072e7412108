// The control file and pointer file as the main window writes them.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "frontend/run_settings/rules/control_file_text.hpp"
#include "frontend/run_settings/rules/run_files.hpp"
#include "frontend/run_settings/rules/testing/fresh_settings.hpp"

using namespace kestro::frontend;
using kestro::frontend::testing::freshSettings;

namespace {

// The expected bytes for freshSettings(), including the blank after each number and the line ends.
// Several values differ from the typed ones: modtyp is 2 from position 1, hmax is 0 although the
// distance box holds "100", because maxdis is off, and sigsqr is 0 from "0.0". A change to the
// fresh settings or to the layout has to be made here too.
const char* const kFreshControlFile =
    "$kcf\r\ntitle= 'Kriging analysis'\r\ndatfil= 'soil.txt'\r\noutdir= '/start'\r\n"
    "repfil= 'report.txt'\r\noutfil= 'kriged.txt'\r\nparfil= 'parameter.txt'\r\n"
    "numcol= 3 \r\nicol_x= 1 \r\nicol_y= 2 \r\nicol_z= 3 \r\njordkrg= 1 \r\njpntkrg= 0 \r\njlockrg= 1 \r\n"
    "nest= 10 \r\ndstinc= 1 \r\nvalmis=-9999 \r\njsetint= 0 \r\nxlint= 0 \r\nxhint= 0 \r\nylint= 0 \r\n"
    "yhint= 0 \r\njsetrad= 0 \r\nradius= 100 \r\nminpts= 90 \r\nmaxpts= 100 \r\nsigsqr= 0 \r\nisomod= 1 \r\n"
    "modtyp= 2 \r\nisearch= 0 \r\nigeos= 0 \r\nicircs= 0 \r\nphi= 0 \r\npsin= 0 \r\npcos= 0 \r\n"
    "jcomvar= 1 \r\nnlag= 30 \r\nhmax= 0 \r\ntolag= 50 \r\niwei= 1 \r\njigraph= 1 \r\njimap= 1 \r\n"
    "CO= 0 \r\nC1= 1 \r\nA1= 10 \r\nC2= 1 \r\nA2= 1 \r\nAlfa= 1 \r\nxside= 10 \r\nyside= 10 \r\n"
    "lognorm= 0 \r\nitrend= 0 \r\niconvex= 0 \r\nigrids= 0 \r\ngridfile=''\r\n$end\r\n";

// Binary mode keeps "\r\n" as it stands in the file. A file that cannot be opened gives an empty
// string, so a comparison with expected text then fails.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty folder that plays the program folder, and a write() that goes the same
// way as the window: check the settings, then write the files.
class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("kestro_run_files_" + std::to_string(getpid()));
        // Clears what an earlier run with the same process number may have left, since one test
        // counts the files in the folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Checks the settings (no question is expected) and writes both files.
    std::optional<std::string> write(const KrigingSettings& settings) {
        // New for each call, so that nothing stored by an earlier check reaches the next.
        SharedValues shared;
        // The settings used here must raise no question. With 90 as the fewest points and a simple
        // model none is due, so being asked is itself a failure.
        const SettingsCheck check = checkSettings(settings, shared, [](std::string_view question) {
            ADD_FAILURE() << "unexpected question " << question;
            return false;
        });
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(check.passed) << check.message;
        return writeRunFiles(folder, settings, check.values);
    }
    std::filesystem::path folder;
};

TEST_F(RunFilesTest, AFreshWindowWritesTheDefaultControlFileByteForByte) {
    ASSERT_FALSE(write(freshSettings()));
    EXPECT_EQ(read(folder / "control.txt"), kFreshControlFile);
    EXPECT_EQ(read(folder / "kestro.ini"), "control.txt\r\n");
    // Just the control file and the pointer file: no helper file may stay behind from the writing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

// A German locale writes the decimal point as a comma. Reading the box and writing the file must
// both ignore that, or 2.5 would be cut to 2 or come out as "2,5".
TEST_F(RunFilesTest, RegionalSettingsChangeNoByte) {
    // Copied into a string at once, because the next setlocale call may overwrite the text behind
    // the returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing: scripts/install-deps.sh makes it";
    KrigingSettings settings = freshSettings();
    settings.numint = "2.5";
    ASSERT_FALSE(write(settings));
    // Put back before the results are looked at, so that the checks below and later tests run
    // under the earlier locale.
    std::setlocale(LC_ALL, previous.c_str());
    const std::string text = read(folder / "control.txt");
    EXPECT_NE(text.find("\r\ndstinc= 2.5 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nsigsqr= 0 \r\n"), std::string::npos);
}

// Covers what the check lets through and how it is written: texts keep their characters, with
// apostrophes doubled, and numbers keep their fractions but not their typed form.
TEST_F(RunFilesTest, TextsAsTypedWithApostrophesDoubledAndFractionsKept) {
    KrigingSettings settings = freshSettings();
    settings.title = "Farmer's field";
    settings.DatFile = "data/o'neil 7.txt";
    // A column count with a fraction passes, since data column 3 is not above 3.5, and is written
    // as 3.5 rather than rounded.
    settings.numcol = "3.5";
    settings.colz = "3";
    // Beyond the column count, yet accepted, because only the data column is compared with it.
    settings.colx = "7";
    settings.gridfile = "grid.txt";
    // The leading blank and the unit behind the number are dropped, and the exponent is worked
    // out: the file gets 25.
    settings.xblock = " 2.50e1 m";
    ASSERT_FALSE(write(settings));
    const std::string text = read(folder / "control.txt");
    for (const char* line : {"\r\ntitle= 'Farmer''s field'\r\n", "\r\ndatfil= 'data/o''neil 7.txt'\r\n",
                             "\r\nnumcol= 3.5 \r\n", "\r\nicol_x= 7 \r\n", "\r\ngridfile='grid.txt'\r\n",
                             "\r\nxside= 25 \r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(RunFilesTest, AControlFileNameWithAFolderIsWrittenThereAndNamedAsTyped) {
    std::filesystem::create_directories(folder / "runs");
    KrigingSettings settings = freshSettings();
    // A full path replaces the program folder when the two are joined, so the file goes to "runs"
    // while the pointer file stays in the program folder.
    settings.Infile = (folder / "runs" / "field 7.txt").string();
    ASSERT_FALSE(write(settings));
    EXPECT_TRUE(std::filesystem::exists(folder / "runs" / "field 7.txt"));
    // The blank in "field 7.txt" is what brings the apostrophes.
    EXPECT_EQ(read(folder / "kestro.ini"), "'" + settings.Infile + "'\r\n");
}

TEST_F(RunFilesTest, AnUnwritableControlFileNamesItAndKeepsTheEarlierPointerFile) {
    // Leaves a valid pair of files, whose pointer file must outlast the failed attempt below.
    ASSERT_FALSE(write(freshSettings()));
    KrigingSettings settings = freshSettings();
    // The folder does not exist and is not created, so the first of the two writes fails and the
    // second is never reached.
    settings.Infile = "missing folder/control.txt";
    const auto error = write(settings);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("missing folder/control.txt"), std::string::npos) << *error;
    EXPECT_EQ(read(folder / "kestro.ini"), "control.txt\r\n");
}

// A control file named like the data, the grid or the pointer file would be
// written over it: refused before anything is written, that file untouched.
TEST_F(RunFilesTest, AControlFileNameThatIsAnInputIsRefused) {
    // Makes the output folder real; otherwise the engine's working folder would fall back to the
    // program folder and the cases with "out" would test nothing of their own.
    std::filesystem::create_directories(folder / "out");
    for (const char* input : {"soil.txt", "out/soil.txt", "grid.txt", "out/grid.txt"}) {
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on disk before the cases start.
        std::ofstream(folder / input, std::ios::binary) << "1 2 3\n";
    }
    struct Case {
        const char* what;
        std::string Infile, DatFile, Outdir, gridfile;
        std::string message;  // empty: written
    };
    const std::string data = (folder / "soil.txt").string();
    const std::string out = (folder / "out").string();
    // The accepted cases must stay last. The first of them writes the control file over the
    // program folder's soil.txt, which is allowed because the data file is then looked for in
    // "out"; a refused case after it would no longer find "1 2 3" there.
    const Case cases[] = {
        {"the data file by its full name", data, data, "/start", "",
         "Error, the Control File " + data + " is the data file; choose another name for the control file"},
        {"the data file in the output folder", "out/soil.txt", "soil.txt", out, "",
         "Error, the Control File out/soil.txt is the data file; choose another name for the control file"},
        {"a relative output folder", "out/soil.txt", "soil.txt", "out", "",
         "Error, the Control File out/soil.txt is the data file; choose another name for the control file"},
        {"the data file, through a missing output folder", "soil.txt", "soil.txt", "/no/such/folder", "",
         "Error, the Control File soil.txt is the data file; choose another name for the control file"},
        {"the grid file from the program folder", "grid.txt", data, out, "grid.txt",
         "Error, the Control File grid.txt is the grid file; choose another name for the control file"},
        {"the grid file from the output folder", "out/grid.txt", data, out, "grid.txt",
         "Error, the Control File out/grid.txt is the grid file; choose another name for the control file"},
        {"the pointer file", "./kestro.ini", data, out, "",
         "Error, the Control File ./kestro.ini is the pointer file kestro.ini; choose another name for the "
         "control file"},
        {"a data file of that name elsewhere", "soil.txt", "soil.txt", out, "", ""},
        {"no grid file", "control.txt", data, out, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KrigingSettings settings = freshSettings();
        settings.Infile = c.Infile;
        settings.DatFile = c.DatFile;
        settings.Outdir = c.Outdir;
        settings.gridfile = c.gridfile;
        // Starting without a pointer file lets its absence afterwards prove that a refused case
        // wrote nothing. It also means that "./kestro.ini" must be recognised as the pointer file
        // while no such file exists.
        std::filesystem::remove(folder / "kestro.ini");
        const auto error = write(settings);
        if (c.message.empty()) {
            EXPECT_FALSE(error) << *error;
            // The contents are not compared for an accepted case, since it may rightly replace one
            // of the four files.
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.message);
        EXPECT_FALSE(std::filesystem::exists(folder / "kestro.ini"));
        // Looks at all four files, not just the one named, so damage to any other would show as
        // well.
        for (const char* input : {"soil.txt", "out/soil.txt", "grid.txt", "out/grid.txt"})
            EXPECT_EQ(read(folder / input), "1 2 3\n") << input;
    }
}

// Plain names, slashes included, stay bare; a blank, a comma or a quote of either kind brings
// apostrophes around the whole name.
TEST(PointerFileLine, QuotesOnlyNamesTheEngineWouldCut) {
    EXPECT_EQ(pointerFileLine("control.txt"), "control.txt");
    EXPECT_EQ(pointerFileLine("/home/ann/runs/control.txt"), "/home/ann/runs/control.txt");
    EXPECT_EQ(pointerFileLine("my control.txt"), "'my control.txt'");
    EXPECT_EQ(pointerFileLine("a,b.txt"), "'a,b.txt'");
    // The inner apostrophe is doubled, or it would end the quoted name after "ann".
    EXPECT_EQ(pointerFileLine("ann's.txt"), "'ann''s.txt'");
    // Double quotes call for the apostrophes but are not doubled themselves, since they do not end
    // a name that stands between apostrophes.
    EXPECT_EQ(pointerFileLine("\"q\".txt"), "'\"q\".txt'");
}

}  // namespace
