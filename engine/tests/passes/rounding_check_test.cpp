// Sound runs keep the results of their 32-bit systems: each row runs the
// engine with each point's rounding checked (and solved from 64-bit values
// where it could show) and without, and wants the same kriged output,
// parameter file, out.kov and report but for its elapsed time, byte for byte.
// A row whose systems the 32-bit values cannot carry shows that the check
// does change what it must.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/placing_session.hpp"
#include "engine/testing/run_fixture.hpp"

namespace {

using kestro::engine::RunOptions;
using kestro::engine::testing::PlacingSession;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using Keys = std::vector<std::pair<std::string, std::string>>;

const std::string kExampleField = KESTRO_SOURCE_DIR "/examples/soil_carbon.txt";

std::string withoutClock(const std::string& report) {
    std::istringstream in(report);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("Elapsed time (seconds)") == std::string::npos) kept += line + '\n';
    return kept;
}

// The example field moved to national-grid coordinates, beside a false origin.
std::string farField() {
    std::istringstream in(readFile(kExampleField));
    std::ostringstream out;
    std::string line;
    std::getline(in, line);
    out << line << '\n';
    for (double x, y, value; in >> x >> y >> value;) out << x + 180000 << ' ' << y + 330000 << ' ' << value << '\n';
    return out.str();
}

struct Files {
    std::string output, parameters, summary, report;
};

class RoundingCheck : public kestro::engine::testing::RunFixture {
protected:
    Files runOnce(bool check) {
        for (const char* name : {"kriged.txt", "parameter.txt", "out.kov", "report.txt"})
            std::filesystem::remove(folder.file(name));
        PlacingSession session;
        RunOptions options;
        options.checkRounding = check;
        EXPECT_EQ(kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock(),
                                            nullptr, options),
                  0);
        return {readFile(folder.file("kriged.txt")), exists("parameter.txt") ? readFile(folder.file("parameter.txt")) : "",
                readFile(folder.file("out.kov")), withoutClock(readFile(folder.file("report.txt")))};
    }
};

struct Row {
    const char* name;
    Keys keys;
    bool far = false;
    bool changes = false;  // the 32-bit values cannot carry these systems
};

TEST_F(RoundingCheck, SoundRunsKeepTheirBytesAndTheOthersAreMended) {
    // The example's settings: spherical, nugget 2.7% of the sill, 60 neighbours.
    const Keys example = {{"jsetint", "1"}, {"xhint", "1000"}, {"yhint", "1000"}, {"dstinc", "40"},
                          {"minpts", "10"}, {"maxpts", "60"},  {"modtyp", "1"},   {"CO", ".005"},
                          {"C1", ".18"},    {"A1", "450"},     {"nlag", "20"},    {"tolag", "50"}};
    const Keys far = {{"xlint", "180000"}, {"xhint", "181000"}, {"ylint", "330000"}, {"yhint", "331000"}};
    const Row rows[] = {
        {"Example", {}},
        {"FittedSpherical", {{"jcomvar", "1"}}},
        {"Exponential", {{"modtyp", "2"}, {"A1", "200"}}},
        {"FittedExponential", {{"jcomvar", "1"}, {"modtyp", "2"}}},
        {"Block", {{"jpntkrg", "0"}}},
        {"Simple", {{"jordkrg", "0"}}},
        {"SimpleBlock", {{"jordkrg", "0"}, {"jpntkrg", "0"}}},
        {"LocalVariogram", {{"jlockrg", "1"}, {"modtyp", "2"}}},
        {"LocalTrend", {{"jlockrg", "1"}, {"itrend", "1"}, {"modtyp", "2"}}},
        {"Lognormal", {{"lognorm", "1"}}},
        {"MeasurementError", {{"sigsqr", ".01"}}},
        {"FalseOrigin", far, true},
        {"GaussianFiveNearest", {{"modtyp", "3"}, {"CO", "0"}, {"maxpts", "5"}, {"minpts", "1"}}, false, true},
    };
    const Keys fixtureKeys = keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        keys = fixtureKeys;
        writeFile(folder.file("data.txt"), row.far ? farField() : readFile(kExampleField));
        for (const auto& [key, value] : example) set(key, value);
        for (const auto& [key, value] : row.keys) set(key, value);
        writeControl();
        const Files checked = runOnce(true);
        const Files plain = runOnce(false);
        ASSERT_FALSE(checked.output.empty());
        if (row.changes) {
            EXPECT_NE(checked.output, plain.output);
            continue;
        }
        EXPECT_EQ(checked.output, plain.output);
        EXPECT_EQ(checked.parameters, plain.parameters);
        EXPECT_EQ(checked.summary, plain.summary);
        EXPECT_EQ(checked.report, plain.report);
    }
}

}  // namespace
