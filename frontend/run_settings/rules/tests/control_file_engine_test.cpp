// What the main window writes is what the engine reads: the written control
// file read back by the engine's own reader, key by key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/settings/control_file.hpp"
#include "frontend/run_settings/rules/run_files.hpp"
#include "frontend/run_settings/rules/testing/fresh_settings.hpp"

using namespace kestro::frontend;
using kestro::engine::Settings;

namespace {

// Gives nearly every option a value unlike the fresh window's, so that a key which is dropped,
// swapped or left at its default shows up when the engine's reader takes the file in.
TEST(ControlFileForTheEngine, EveryKeyReadsBackAsIntended) {
    // The process number keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_control_engine_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    KrigingSettings s = kestro::frontend::testing::freshSettings();
    // The comma, blank and apostrophe must all survive the quoting: the apostrophe is doubled in
    // the file and single again after reading.
    s.title = "North field, Ann's plot";
    s.DatFile = "data/field 7.txt";
    s.gridfile = "grid 2.txt";
    s.punctual = true;
    s.locvar = false;
    s.compute_var = false;
    s.calc_rad = false;
    s.rad = "250.5";
    s.interlimit = true;
    s.minxint = "-3";
    s.maxxint = "1e3";
    s.minyint = "0.5";
    // Seven digits, all of which must be kept in the file; a float still holds this whole number
    // exactly.
    s.maxyint = "1234567";
    // So small that writing it with a fixed number of decimals would turn it into 0.
    s.valmis = "-1e-30";
    s.sigsq = "0.125";
    s.varmodel = 8;
    s.Weighting = 3;
    s.maxdis = true;
    s.distance = "75";
    s.C0 = "0.1";
    s.C1 = "2.5";
    s.A1 = "40";
    s.C2 = "1.5";
    s.A2 = "400";
    s.noneg = true;
    s.intergrid = true;
    SharedValues shared;
    // The answer plays no part: both questions are asked for a local variogram only, and locvar is
    // off.
    const SettingsCheck check = checkSettings(s, shared, [](std::string_view) { return true; });
    ASSERT_TRUE(check.passed) << check.message;
    // writeRunFiles returns a message on failure, so an empty result means that both files were
    // written.
    ASSERT_FALSE(writeRunFiles(folder, s, check.values));

    Settings read;
    // The name is the Infile of the fresh settings, which this test leaves alone.
    const auto error = kestro::engine::readControlFile((folder / "control.txt").string(), read);
    ASSERT_FALSE(error) << error->describe();
    EXPECT_EQ(read.TITLE, "North field, Ann's plot");
    EXPECT_EQ(read.DATFIL, "data/field 7.txt");
    EXPECT_EQ(read.OUTDIR, "/start");
    EXPECT_EQ(read.REPFIL, "report.txt");
    EXPECT_EQ(read.OUTFIL, "kriged.txt");
    EXPECT_EQ(read.PARFIL, "parameter.txt");
    EXPECT_EQ(read.GRIDFILE, "grid 2.txt");
    EXPECT_EQ(read.NUMCOL, 3);
    EXPECT_EQ(read.ICOL_X, 1);
    EXPECT_EQ(read.ICOL_Y, 2);
    EXPECT_EQ(read.ICOL_Z, 3);
    EXPECT_EQ(read.JORDKRG, 1);
    EXPECT_EQ(read.JPNTKRG, 1);
    // From here the flags show their direction: locvar off gives 0 here, while calc_rad off gives
    // JSETRAD 1 below.
    EXPECT_EQ(read.JLOCKRG, 0);
    EXPECT_EQ(read.NEST, 10);
    EXPECT_EQ(read.DSTINC, 1.0f);
    EXPECT_EQ(read.VALMIS, -1e-30f);
    EXPECT_EQ(read.JSETINT, 1);
    EXPECT_EQ(read.XLINT, -3.0f);
    // Typed as "1e3": the text is turned into a number before it is written.
    EXPECT_EQ(read.XHINT, 1000.0f);
    EXPECT_EQ(read.YLINT, 0.5f);
    EXPECT_EQ(read.YHINT, 1234567.0f);
    EXPECT_EQ(read.JSETRAD, 1);
    EXPECT_EQ(read.RADIUS, 250.5f);
    EXPECT_EQ(read.MINPTS, 90);
    EXPECT_EQ(read.MAXPTS, 100);
    EXPECT_EQ(read.SIGSQR, 0.125f);
    EXPECT_EQ(read.ISOMOD, 1);
    // Combo position 8 plus one.
    EXPECT_EQ(read.MODTYP, 9);
    EXPECT_EQ(read.ISEARCH, 0);
    EXPECT_EQ(read.IGEOS, 0);
    EXPECT_EQ(read.ICIRCS, 0);
    EXPECT_EQ(read.PHI, 0.0f);
    EXPECT_EQ(read.JCOMVAR, 0);
    EXPECT_EQ(read.NLAG, 30);
    // The typed distance arrives only because maxdis is set; otherwise this would be 0.
    EXPECT_EQ(read.HMAX, 75.0f);
    EXPECT_EQ(read.TOLAG, 50.0f);
    // The weighting position is passed on unchanged, unlike the model's.
    EXPECT_EQ(read.IWEI, 3);
    EXPECT_EQ(read.JIGRAPH, 1);
    EXPECT_EQ(read.JIMAP, 1);
    EXPECT_EQ(read.CO, 0.1f);
    EXPECT_EQ(read.C1, 2.5f);
    EXPECT_EQ(read.A1, 40.0f);
    EXPECT_EQ(read.C2, 1.5f);
    EXPECT_EQ(read.A2, 400.0f);
    EXPECT_EQ(read.ALFA, 1.0f);
    EXPECT_EQ(read.XSIDE, 10.0f);
    EXPECT_EQ(read.YSIDE, 10.0f);
    EXPECT_EQ(read.LOGNORM, 0);
    EXPECT_EQ(read.ITREND, 0);
    EXPECT_EQ(read.ICONVEX, 1);
    EXPECT_EQ(read.IGRIDS, 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
