/*
 * Checks readControlFile by writing a control file into a temporary folder, reading it into a
 * fresh Settings and comparing the fields or the returned error. frontEndControlFile supplies the
 * full text, and its arguments swap one line, add one at the end or drop the closing $end to make
 * a bad file. The returned error converts to true and describes itself, so a successful read is a
 * false result. One test looks instead at the key table that controlFileKeys builds over a
 * Settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/settings/control_file.hpp"
#include "engine/testing/test_files.hpp"

using namespace kestro::engine;

namespace {

// A control file line by line as the front end writes it: lower-case keys,
// "CO", "C1", "A1", "C2", "A2", "Alfa", numbers with a blank on each side,
// texts between apostrophes, lines ended by CR LF.
std::string frontEndControlFile(const std::string& numcolLine = "numcol= 4 ",
                                const std::string& extraLine = "", bool withEnd = true) {
    // The values cover several spellings the reader has to convert: '' inside a text stands for
    // one apostrophe, 1E3 for 1000, and .5 has no leading zero. A value changed here needs the
    // same change in ReadsTheFrontEndsFileCompletely.
    const std::vector<std::string> lines = {
        "$kcf",
        "title= 'Field 7, the farmer''s north plot'",
        "datfil= 'data/field 7.txt'",
        "outdir= '/tmp/out'",
        "repfil= 'report.txt'",
        "outfil= 'kriged.txt'",
        "parfil= 'params.txt'",
        numcolLine,
        "icol_x= 1 ",
        "icol_y= 2 ",
        "icol_z= 4 ",
        "jordkrg= 1 ",
        "jpntkrg= 0 ",
        "jlockrg= 1 ",
        "nest= 10 ",
        "dstinc= 2.5 ",
        "valmis= -9999 ",
        "jsetint= 1 ",
        "xlint= -3 ",
        "xhint= 1E3 ",
        "ylint= .5 ",
        "yhint= 250 ",
        "jsetrad= 1 ",
        "radius= 100 ",
        "minpts= 90 ",
        "maxpts= 100 ",
        "sigsqr= .25 ",
        "isomod= 1 ",
        "modtyp= 7 ",
        "isearch= 0 ",
        "igeos= 1 ",
        "icircs= 2 ",
        "phi= 0 ",
        "psin= 3 ",
        "pcos= 4 ",
        "jcomvar= 1 ",
        "nlag= 30 ",
        "hmax= 0 ",
        "tolag= 50 ",
        "iwei= 3 ",
        "jigraph= 1 ",
        "jimap= 0 ",
        "CO= .005 ",
        "C1= .18 ",
        "A1= 450 ",
        "C2= 1.5 ",
        "A2= 900 ",
        "Alfa= 1.25 ",
        "xside= 10 ",
        "yside= 20 ",
        "lognorm= 1 ",
        "itrend= 1 ",
        "iconvex= 1 ",
        "igrids= 1 ",
        "gridfile='grids/grid.txt'",
    };
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    // The extra line comes after the 54 keys and brings its own line end, since none is added
    // here.
    text += extraLine;
    if (withEnd) text += "$end\r\n";
    return text;
}

// std::tolower is undefined for negative arguments other than EOF, so the lambda takes its
// character as unsigned char.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

TEST(ControlFile, KeyTableHoldsFiftyFourDistinctKeys) {
    Settings settings;
    const auto keys = controlFileKeys(settings);
    std::set<std::string> names;
    // A set drops repeats, so 54 lower-cased names show that no two keys differ by case alone.
    for (const auto& key : keys) names.insert(lowered(key.name));
    EXPECT_EQ(keys.size(), 54u);
    EXPECT_EQ(names.size(), 54u);
    EXPECT_TRUE(names.count("co"));  // the nugget's key is spelled with the letter O
    EXPECT_FALSE(names.count("c0"));
}

TEST(ControlFile, ReadsTheFrontEndsFileCompletely) {
    kestro::files::testing::TempFolder folder;
    const std::string path = folder.file("control.txt");
    kestro::engine::testing::writeFile(path, "lines before the group are skipped\r\n" + frontEndControlFile());
    Settings s;
    // ASSERT ends the test here on a failed read, so the fields below are not compared half
    // filled.
    const auto error = readControlFile(path, s);
    ASSERT_FALSE(error) << error->describe();
    EXPECT_EQ(s.TITLE, "Field 7, the farmer's north plot");
    EXPECT_EQ(s.DATFIL, "data/field 7.txt");
    EXPECT_EQ(s.OUTDIR, "/tmp/out");
    EXPECT_EQ(s.REPFIL, "report.txt");
    EXPECT_EQ(s.OUTFIL, "kriged.txt");
    EXPECT_EQ(s.PARFIL, "params.txt");
    EXPECT_EQ(s.GRIDFILE, "grids/grid.txt");
    // With the seven texts above, these 26 integers and the 21 reals below cover the 54 keys. A
    // failure prints the index from 0, so 3 means ICOL_Z.
    const std::vector<std::pair<std::int32_t, std::int32_t>> integers = {
        {s.NUMCOL, 4},  {s.ICOL_X, 1},  {s.ICOL_Y, 2},  {s.ICOL_Z, 4},   {s.JORDKRG, 1},
        {s.JPNTKRG, 0}, {s.JLOCKRG, 1}, {s.NEST, 10},   {s.JSETINT, 1},  {s.JSETRAD, 1},
        {s.MINPTS, 90}, {s.MAXPTS, 100}, {s.ISOMOD, 1}, {s.MODTYP, 7},   {s.ISEARCH, 0},
        {s.IGEOS, 1},   {s.ICIRCS, 2},  {s.JCOMVAR, 1}, {s.NLAG, 30},    {s.IWEI, 3},
        {s.JIGRAPH, 1}, {s.JIMAP, 0},   {s.LOGNORM, 1}, {s.ITREND, 1},   {s.ICONVEX, 1},
        {s.IGRIDS, 1}};
    for (std::size_t i = 0; i < integers.size(); ++i) EXPECT_EQ(integers[i].first, integers[i].second) << i;
    const std::vector<std::pair<float, float>> reals = {
        {s.DSTINC, 2.5f}, {s.VALMIS, -9999.0f}, {s.XLINT, -3.0f}, {s.XHINT, 1000.0f}, {s.YLINT, 0.5f},
        {s.YHINT, 250.0f}, {s.RADIUS, 100.0f}, {s.SIGSQR, 0.25f}, {s.PHI, 0.0f},    {s.PSIN, 3.0f},
        {s.PCOS, 4.0f},   {s.HMAX, 0.0f},      {s.TOLAG, 50.0f},  {s.CO, 0.005f},    {s.C1, 0.18f},
        {s.A1, 450.0f},   {s.C2, 1.5f},        {s.A2, 900.0f},    {s.ALFA, 1.25f},   {s.XSIDE, 10.0f},
        {s.YSIDE, 20.0f}};
    // Equality is exact: .005 in the file must become the same 32-bit value as the literal 0.005f.
    for (std::size_t i = 0; i < reals.size(); ++i) EXPECT_EQ(reals[i].first, reals[i].second) << i;
}

TEST(ControlFile, MissingKeysKeepTheirStartValues) {
    kestro::files::testing::TempFolder folder;
    const std::string path = folder.file("control.txt");
    // A second accepted layout: keys and group name in capitals, two assignments on a line parted
    // by a comma, no blanks round the numbers and lines ended by LF alone.
    kestro::engine::testing::writeFile(path, "$KCF\nNUMCOL=3, modtyp=2\n$END\n");
    Settings s;
    ASSERT_FALSE(readControlFile(path, s));
    EXPECT_EQ(s.NUMCOL, 3);
    EXPECT_EQ(s.MODTYP, 2);
    EXPECT_EQ(s.NLAG, 0);
    EXPECT_EQ(s.NEST, 0);
    EXPECT_TRUE(s.PARFIL.empty());
}

TEST(ControlFile, BadContentIsAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        std::string mentioned;  // lower case
    };
    // The last text has a valid title first; the added second one, a character over the limit of
    // 100, causes the error.
    const Case cases[] = {
        {"fraction for an integer key", frontEndControlFile("numcol= 3.5 "), "3.5"},
        {"unknown key C0", frontEndControlFile("numcol= 4 ", "C0= 0 \r\n"), "c0"},
        {"no $end", frontEndControlFile("numcol= 4 ", "", false), "control.txt"},
        {"title longer than 100", frontEndControlFile("numcol= 4 ", "title= '" + std::string(101, 'x') + "'\r\n"),
         "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::files::testing::TempFolder folder;
        const std::string path = folder.file("control.txt");
        kestro::engine::testing::writeFile(path, c.text);
        Settings s;
        const auto error = readControlFile(path, s);
        ASSERT_TRUE(error);
        // The description is lower-cased because the expected fragment is; this check does not
        // depend on how the message spells the key.
        EXPECT_NE(lowered(error->describe()).find(c.mentioned), std::string::npos) << error->describe();
        EXPECT_NE(error->describe().find("control.txt"), std::string::npos) << error->describe();
    }
}

// Lengths of 100 for title and 200 for datfil pass, while 101 for repfil fails. Values are stored
// as they are read, so the two accepted texts are already in Settings when the third stops the
// reading.
TEST(ControlFile, NamesUpToTheirLengthAreAccepted) {
    kestro::files::testing::TempFolder folder;
    const std::string path = folder.file("control.txt");
    kestro::engine::testing::writeFile(path, "$kcf\ntitle= '" + std::string(100, 't') + "'\ndatfil= '" +
                                      std::string(200, 'd') + "'\nrepfil= '" + std::string(101, 'r') +
                                      "'\n$end\n");
    Settings s;
    const auto error = readControlFile(path, s);
    ASSERT_TRUE(error);
    EXPECT_NE(lowered(error->describe()).find("repfil"), std::string::npos) << error->describe();
    EXPECT_EQ(s.TITLE.size(), 100u);
    EXPECT_EQ(s.DATFIL.size(), 200u);
}
