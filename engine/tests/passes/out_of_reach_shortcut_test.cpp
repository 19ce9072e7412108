// The kriging passes step over the stretches of a regular grid that no datum
// can reach instead of searching each point (passes/out_of_reach.hpp). A
// bound drawn too tight would defer, or misplace, points that have
// neighbours; so each row runs the engine twice, with the shortcut and with
// every point searched, and wants the same files byte for byte, and the same
// report but for its elapsed time.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/cosine_field.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/placing_session.hpp"
#include "engine/testing/run_fixture.hpp"

namespace {

using kestro::engine::RunOptions;
using kestro::engine::testing::parseRecords;
using kestro::engine::testing::PlacingSession;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;

using Keys = std::vector<std::pair<std::string, std::string>>;

// 120 data, enough for a local variogram: 116 scattered inside (0, 100) x
// (0, 100) and one on each side of that rectangle, on the nodes of the
// 10-step grids below, so that the grid row or column just inside a radius's
// reach holds a point with a neighbour, which a bound one step too tight
// would pass over.
std::string dataText(double origin) {
    const kestro::engine::testing::Scatter inside =
        kestro::engine::testing::uniformScatter(116, 36, 1.0, 99.0, 1.0, 99.0);
    std::vector<std::pair<double, double>> points = {{0, 50}, {100, 40}, {60, 0}, {30, 100}};
    for (std::size_t i = 0; i < inside.x.size(); ++i) points.emplace_back(inside.x[i], inside.y[i]);
    const kestro::engine::testing::SpectralField field(30.0, 36);
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << "x y value\n";
    for (const auto& [x, y] : points) text << x + origin << ' ' << y + origin << ' ' << 10.0 + field(x, y) << '\n';
    return text.str();
}

// Without the report's line of elapsed seconds, the one line that may differ.
std::string withoutClock(const std::string& report) {
    std::istringstream in(report);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("Elapsed time (seconds)") == std::string::npos) kept += line + '\n';
    return kept;
}

// Equal texts, or the first line where they part (whole files would bury it).
::testing::AssertionResult sameText(const std::string& withShortcut, const std::string& everyPoint) {
    if (withShortcut == everyPoint) return ::testing::AssertionSuccess();
    std::istringstream first(withShortcut), second(everyPoint);
    std::string a, b;
    int line = 1;
    for (; std::getline(first, a) && std::getline(second, b) && a == b; ++line) {
    }
    return ::testing::AssertionFailure() << "line " << line << " with the shortcut: \"" << a
                                         << "\", with every point searched: \"" << b << "\"";
}

// What a run leaves: its files, and how many progress lines each pass showed
// (a stretch stepped over shows one line for all its points).
struct Outcome {
    std::string output, parameters, summary, report;
    bool hasParameters = false;
    int progress[3] = {0, 0, 0};
};

struct Row {
    const char* name;
    Keys keys;  // over the base control file of the fixture
    double origin = 0;  // added to every coordinate of the data
    // Where the row must step over a stretch: in pass 1, in pass 2.
    bool stepsInPass1 = false, stepsInPass2 = false;
    int passes = 0;  // the last pass that has points
};

class OutOfReachShortcut : public kestro::engine::testing::RunFixture {
protected:
    OutOfReachShortcut() {
        // A 500 x 500 rectangle around the 100 x 100 data at a spacing of 10,
        // a radius of 35 (the bound falls between two grid lines), MINPTS 1.
        for (const auto& [key, value] : Keys{{"jsetint", "1"}, {"xlint", "-200"}, {"xhint", "300"},
                                             {"ylint", "-200"}, {"yhint", "300"}, {"dstinc", "10"},
                                             {"jsetrad", "1"}, {"radius", "35"}, {"minpts", "1"},
                                             {"maxpts", "12"}, {"modtyp", "1"}, {"CO", "0.1"},
                                             {"C1", "1"}, {"A1", "40"}})
            set(key, value);
    }

    Outcome runOnce(bool stepOver) {
        for (const char* name : {"kriged.txt", "parameter.txt", "out.kov", "report.txt"})
            std::filesystem::remove(folder.file(name));
        PlacingSession session;
        RunOptions options;
        options.stepOverOutOfReach = stepOver;
        Outcome outcome;
        EXPECT_EQ(kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock(),
                                            nullptr, options),
                  0);
        outcome.output = readFile(folder.file("kriged.txt"));
        outcome.hasParameters = exists("parameter.txt");
        outcome.parameters = readFile(folder.file("parameter.txt"));
        outcome.summary = readFile(folder.file("out.kov"));
        outcome.report = withoutClock(readFile(folder.file("report.txt")));
        // Each pass places its progress lines where the others do not.
        for (const auto& placed : session.text.placed) {
            if (placed.text.find("Kriging point") == std::string::npos) continue;
            if (placed.row == 1 && placed.column == 1) ++outcome.progress[0];
            if (placed.row == 3 && placed.column == 1) ++outcome.progress[1];
            if (placed.row == 1 && placed.column == 2) ++outcome.progress[2];
        }
        return outcome;
    }
};

TEST_F(OutOfReachShortcut, WritesWhatASearchOfEveryPointWrites) {
    const std::string halfPi = std::to_string(std::numbers::pi / 2);
    const Keys anisotropic = {{"isomod", "0"}, {"icircs", "0"}};
    const auto with = [](Keys keys, const Keys& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const Row rows[] = {
        // Pass 1 kriges a point without neighbours: nothing to step over.
        {"circular, MINPTS -1", {{"minpts", "-1"}}, 0, false, false, 1},
        // Pass 2 kriges a point without neighbours.
        {"circular, MINPTS 0", {{"minpts", "0"}}, 0, true, false, 2},
        {"circular, MINPTS 1", {}, 0, true, false, 2},
        {"circular, MINPTS 5, radius 27.5", {{"minpts", "5"}, {"radius", "27.5"}}, 0, true, false, 3},
        // The grid line just inside the radius has neighbours at a hair's breadth from it.
        {"circular, radius just past a grid line", {{"minpts", "0"}, {"radius", "40.5"}}, 0, true, false, 2},
        {"IGEOS 0, ratio 2, PHI 0",
         with(anisotropic, {{"igeos", "0"}, {"psin", "20"}, {"pcos", "40"}, {"phi", "0"}}), 0, true, false, 2},
        {"IGEOS 1, ratio 1/2, PHI 0.7",
         with(anisotropic, {{"igeos", "1"}, {"psin", "40"}, {"pcos", "20"}, {"phi", "0.7"}}), 0, true, false, 3},
        {"IGEOS 0, ratio 5, PHI pi/2",
         with(anisotropic, {{"igeos", "0"}, {"psin", "10"}, {"pcos", "50"}, {"phi", halfPi}}), 0, true, false, 3},
        {"IGEOS 1, ratio 1/3, PHI pi/2",
         with(anisotropic, {{"igeos", "1"}, {"psin", "60"}, {"pcos", "20"}, {"phi", halfPi}, {"minpts", "0"}}), 0,
         true, false, 2},
        {"IGEOS 1, ratio 2, PHI 0",
         with(anisotropic, {{"igeos", "1"}, {"psin", "20"}, {"pcos", "40"}, {"phi", "0"}}), 0, true, false, 2},
        {"IGEOS 0, ratio 1/3, PHI 0.7",
         with(anisotropic, {{"igeos", "0"}, {"psin", "60"}, {"pcos", "20"}, {"phi", "0.7"}}), 0, true, false, 3},
        // A directional search with the isotropic model.
        {"ISEARCH 1", {{"isearch", "1"}, {"psin", "30"}, {"pcos", "60"}, {"phi", "0"}}, 0, true, false, 2},
        {"block kriging", {{"jpntkrg", "0"}, {"xside", "10"}, {"yside", "10"}}, 0, true, false, 2},
        {"simple kriging", {{"jordkrg", "0"}}, 0, true, false, 2},
        {"local variogram", {{"jlockrg", "1"}, {"dstinc", "20"}, {"maxpts", "30"}, {"radius", "45"}}, 0, true,
         false, 2},
        {"a spacing that does not divide the rectangle", {{"dstinc", "13"}}, 0, true, false, 2},
        // A rectangle given high to low never reaches the passes: it is refused
        // with the settings (EngineKeepsResults.MeaninglessWorkStops...).
        // Wholly out of reach in pass 1; in pass 2 its left columns come
        // within reach, the rest goes on to pass 3.
        {"a far-off rectangle",
         {{"xlint", "400"}, {"xhint", "1000"}, {"ylint", "-300"}, {"yhint", "400"}, {"dstinc", "20"}}, 0, true,
         true, 3},
        {"a false origin near 1E6",
         {{"xlint", "999800"}, {"xhint", "1000300"}, {"ylint", "999800"}, {"yhint", "1000300"}}, 1.0E6, true,
         false, 2},
    };
    const Keys base = keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(folder.file("data.txt"), dataText(row.origin));
        keys = base;
        for (const auto& [key, value] : row.keys) set(key, value);
        writeControl();
        const Outcome shortcut = runOnce(true);
        const Outcome everyPoint = runOnce(false);

        EXPECT_TRUE(sameText(shortcut.output, everyPoint.output)) << "kriged output";
        EXPECT_EQ(shortcut.hasParameters, everyPoint.hasParameters);
        EXPECT_TRUE(sameText(shortcut.parameters, everyPoint.parameters)) << "parameter file";
        EXPECT_TRUE(sameText(shortcut.summary, everyPoint.summary)) << "out.kov";
        EXPECT_TRUE(sameText(shortcut.report, everyPoint.report)) << "report";

        // The comparison proves something only where a stretch was stepped over.
        const int points = static_cast<int>(parseRecords(everyPoint.output).size());
        EXPECT_EQ(everyPoint.progress[0], points);
        EXPECT_EQ(shortcut.progress[0] < everyPoint.progress[0], row.stepsInPass1);
        EXPECT_EQ(shortcut.progress[1] < everyPoint.progress[1], row.stepsInPass2);
        EXPECT_EQ(shortcut.progress[2], everyPoint.progress[2]);
        for (int pass = 1; pass < 3; ++pass)
            EXPECT_EQ(everyPoint.progress[pass] > 0, row.passes > pass) << "pass " << pass + 1;
        EXPECT_EQ(points > 0, row.passes > 0);
    }
}

}  // namespace
