// Coordinates keep their place (the built engine on the example field): the
// engine holds them as 32-bit reals less a false origin, so a datum, a grid
// point or a rectangle far from the rest (a typing error: 1e9, 1e14) would
// move every point it shares the origin with, or itself, by up to half the
// gap between neighbouring 32-bit reals there. Such a run stops before any
// output is replaced, naming the farthest record or limit, how far it lies,
// that gap, the spacing it moves by more than a hundredth of, and the span;
// the earlier kriged output, summary file and parameter file stay byte for
// byte. Sound runs in large coordinates, national grids near 1e5 to 1e6 and
// a false origin near 1e6, krige as in the example's own coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/example_field.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::engine::testing::ExampleRecord;
using kestro::engine::testing::KeyValues;
using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using kestro::files::testing::ProgramEnd;

const fs::path kEngine = KESTRO_BIN_DIR "/KestroEngine";

// The lines after "KestroEngine: " on standard error, joined by blanks.
std::string errorLines(const std::string& errors) {
    std::istringstream lines(errors);
    std::string joined;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("KestroEngine: ", 0) == 0) joined += (joined.empty() ? "" : " ") + line.substr(14);
    return joined;
}

// The regular grid of the example, 0..1000 by 20, row by row from the top, as a grid file.
std::string exampleGridFile(double farX, std::size_t farLine) {
    std::string text;
    std::size_t line = 0;
    for (int row = 0; row <= 50; ++row)
        for (int column = 0; column <= 50; ++column) {
            if (++line == farLine) text += kestro::engine::testing::shortestText(farX) + " 500\n";
            text += std::to_string(20 * column) + " " + std::to_string(1000 - 20 * row) + "\n";
        }
    return text;
}

class FarCoordinatesRun : public ::testing::Test {
protected:
    ProgramEnd run(const std::vector<ExampleRecord>& records, const KeyValues& keys) {
        writeFile(folder.file("soil_carbon.txt"), kestro::engine::testing::exampleDataText(records));
        writeFile(folder.file("control.txt"), kestro::engine::testing::exampleControl(keys));
        return kestro::files::testing::runProgramIn(kEngine, folder.path(),
                                                    {.arguments = {"control.txt"},
                                                     .environment = {"KESTRO_HEADLESS=1"}});
    }
    // Every file a run leaves but its inputs and its report.
    std::map<std::string, std::string> outputs() const {
        auto files = kestro::files::testing::regularFilesBelow(folder.path());
        for (const char* input : {"soil_carbon.txt", "control.txt", "grid.txt", "report.txt"}) files.erase(input);
        return files;
    }

    kestro::files::testing::TempFolder folder;
};

TEST_F(FarCoordinatesRun, AFarDatumGridPointOrRectangleStopsTheRunAndTheEarlierFilesStay) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    const std::vector<ExampleRecord> example = kestro::engine::testing::exampleRecords();
    const auto withFirst = [&](double x) {
        std::vector<ExampleRecord> records = example;
        records.insert(records.begin(), {x, 500.0, 2.0});
        return records;
    };
    const auto withLast = [&](double x) {
        std::vector<ExampleRecord> records = example;
        records.push_back({x, 500.0, 2.0});
        return records;
    };
    const std::string correct = "Correct the record that lies apart (or give it a value at or below VALMIS to drop "
                                "it), or keep the data, the rectangle and the grid file in one region";
    const struct {
        const char* name;
        std::vector<ExampleRecord> records;
        KeyValues keys;
        std::string grid;     // a grid file grid.txt when not empty
        std::string message;  // standard error after "KestroEngine: "
    } cases[] = {
        // First in the file, the datum fixes the false origin 1e9 - 1e4: every
        // other datum lies about 1e9 from it, where 32-bit reals are 64 apart,
        // more than a hundredth of the grid spacing 20.
        {"a datum at x = 1e9, first", withFirst(1e9), {}, "",
         "ERROR - soil_carbon.txt, line 194: the record at x 1.41, y 259.46 lies 999989999 from the false origin (x "
         "999990000, y 0), which the first record of soil_carbon.txt (line 2) fixed, where 32-bit coordinates are "
         "64 apart, more than a hundredth of the grid spacing DSTINC = 20; the data span x -16 to 1e+09, y 0.64 to "
         "994.29, and points would not keep their place. " + correct},
        {"a datum at x = 1e9, last", withLast(1e9), {}, "",
         "ERROR - soil_carbon.txt, line 402: the record at x 1e+09, y 500 lies 1e+09 from the false origin (x 0, y "
         "0), where 32-bit coordinates are 64 apart, more than a hundredth of the grid spacing DSTINC = 20; the data "
         "span x 1.41 to 1e+09, y 0.64 to 994.29, and points would not keep their place. " + correct},
        // 1e14: 32-bit reals 2^23 apart, the field collapses to a few places.
        {"a datum at x = 1e14, first", withFirst(1e14), {}, "",
         "ERROR - soil_carbon.txt, line 194: the record at x 1.41, y 259.46 lies 1e+14 from the false origin (x "
         "1e+14, y 0), which the first record of soil_carbon.txt (line 2) fixed, where 32-bit coordinates are "
         "8388608 apart"},
        {"a datum at x = 1e14, last", withLast(1e14), {}, "",
         "ERROR - soil_carbon.txt, line 402: the record at x 1e+14, y 500 lies 1e+14 from the false origin (x 0, y "
         "0), where 32-bit coordinates are 8388608 apart, more than a hundredth of the grid spacing DSTINC = 20; the "
         "data span x 1.41 to 1e+14"},
        // A grid file's point far off: the data's mean spacing (sqrt(994.69 x
        // 993.65 / 400) = 49.71) is the smaller one to keep.
        {"a grid point at x = 1e9", example, {{"igrids", "1"}, {"gridfile", "'grid.txt'"}},
         exampleGridFile(1e9, 101),
         "ERROR - grid.txt, line 101: the point at x 1e+09, y 500 lies 1e+09 from the false origin (x 0, y 0), "
         "where 32-bit coordinates are 64 apart, more than a hundredth of the data's mean spacing 49.708492; the grid "
         "file's points span x 0 to 1e+09, y 0 to 1000 and would not keep their place. Correct the grid file "
         "(GRIDFILE), or keep its points near the data"},
        // 1e14 is more than the kriged output's coordinates can write: refused as such.
        {"a grid point at x = 1e14", example, {{"igrids", "1"}, {"gridfile", "'grid.txt'"}},
         exampleGridFile(1e14, 101),
         "ERROR - grid.txt, line 101: x = 1e+14, more than the kriged output can write"},
        {"a rectangle at x = 1e9", example, {{"xlint", "999999000"}, {"xhint", "1e9"}}, "",
         "ERROR - XHINT = 1e+09: the interpolation rectangle (x 999998976 to 1e+09, y 0 to 1000) lies 1e+09 from "
         "the false origin (x 0, y 0), where 32-bit coordinates are 64 apart, more than a hundredth of the grid "
         "spacing DSTINC = 20, so its points would not keep their place; set a rectangle near the data (JSETINT, "
         "XLINT, XHINT, YLINT, YHINT)"},
        // 1e14 again more than the kriged output's coordinates can write.
        {"a rectangle at x = 1e14", example, {{"xlint", "99999999999000"}, {"xhint", "1e14"}}, "",
         "ERROR - the interpolation rectangle reaches x = 1e+14, more than the kriged output can write"},
    };

    // The earlier results: a run of the example, and a local-variogram run's parameter file.
    ASSERT_EQ(run(example, {{"jlockrg", "1"}, {"dstinc", "100"}}).exitCode, 0);
    ASSERT_EQ(run(example, {}).exitCode, 0);
    const auto earlier = outputs();
    ASSERT_EQ(earlier.count("kriged.txt") + earlier.count("out.kov") + earlier.count("parameter.txt"), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.grid.empty()) writeFile(folder.file("grid.txt"), c.grid);
        const ProgramEnd end = run(c.records, c.keys);
        fs::remove(folder.file("grid.txt"));
        EXPECT_EQ(end.exitCode, 1) << end.errors;
        const std::string message = errorLines(end.errors);
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(outputs(), earlier);
        // The report is put in place, ending with the message.
        EXPECT_NE(readFile(folder.file("report.txt")).find(message.substr(0, 60)), std::string::npos);
    }
}

TEST_F(FarCoordinatesRun, SoundRunsInLargeCoordinatesKrigeAsInSmallOnes) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    const std::vector<ExampleRecord> example = kestro::engine::testing::exampleRecords();
    ASSERT_EQ(run(example, {}).exitCode, 0);
    const std::vector<OutputRecord> base = kestro::engine::testing::parseRecords(readFile(folder.file("kriged.txt")));
    ASSERT_EQ(base.size(), 2601u);
    const struct {
        const char* name;
        double x0, y0, scale;  // coordinates become x0 + scale x, y0 + scale y
    } cases[] = {
        {"a national grid: the field at (512000, 1186000)", 512000.0, 1186000.0, 1.0},
        {"a false origin near 1e6", 1e6, 1e6, 1.0},
        {"near 1e5, the origin reaching 1e5 in x", 100000.0, 0.0, 1.0},
        // Reduced coordinates up to 1e6: 32-bit reals 0.0625 apart, against a spacing of 20000.
        {"a national extent: the field 1000 times as large", 0.0, 0.0, 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ExampleRecord> records = example;
        for (ExampleRecord& r : records) {
            r.x = c.x0 + c.scale * r.x;
            r.y = c.y0 + c.scale * r.y;
        }
        const auto text = kestro::engine::testing::shortestText;
        const KeyValues keys = {{"xlint", text(c.x0)},
                                {"xhint", text(c.x0 + 1000.0 * c.scale)},
                                {"ylint", text(c.y0)},
                                {"yhint", text(c.y0 + 1000.0 * c.scale)},
                                {"dstinc", text(20.0 * c.scale)}};
        const ProgramEnd end = run(records, keys);
        ASSERT_EQ(end.exitCode, 0) << end.errors;
        const std::vector<OutputRecord> moved =
            kestro::engine::testing::parseRecords(readFile(folder.file("kriged.txt")));
        ASSERT_EQ(moved.size(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            SCOPED_TRACE(base[i].point);
            // Every grid point where it was asked for, to the output's three decimals.
            EXPECT_NEAR(moved[i].x, c.x0 + c.scale * base[i].x, 0.0015);
            EXPECT_NEAR(moved[i].y, c.y0 + c.scale * base[i].y, 0.0015);
            // The same kriging to a ten-thousandth of the data's range (1.1854
            // to 2.6092): the data keep their place to the 32-bit reals'
            // resolution there (measured: a unit of the fifth decimal).
            const double tolerance = 1e-4 * (2.6092 - 1.1854);
            EXPECT_NEAR(moved[i].prediction, base[i].prediction, tolerance);
            EXPECT_NEAR(moved[i].error, base[i].error, tolerance);
        }
    }
}

}  // namespace
