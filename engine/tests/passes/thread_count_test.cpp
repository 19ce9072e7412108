// The kriging passes give the same bytes whatever the number of threads: each
// job, one per kind of run, is run with 1, 2 and 5 threads (KESTRO_THREADS),
// and the kriged output, the parameter file, "out.kov", the report and the
// text window's lines (but the date, time and elapsed time), the standard
// output window's lines and every call to the graphics window must be identical.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/run/run_engine.hpp"
#include "engine/testing/field_run.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/placing_session.hpp"
#include "engine/testing/run_fixture.hpp"

namespace {

using kestro::engine::testing::fieldData;
using kestro::engine::testing::readFile;
using kestro::engine::testing::reportWithoutClock;
using kestro::engine::testing::writeFile;

// Everything a run leaves that must not depend on the thread count.
struct RunResult {
    int exitCode = 0;
    std::string kriged, parameters, summary, report;
    std::vector<kestro::engine::testing::Placed> text, standard;
    std::vector<std::string> drawing;
};

std::string drawText(const kestro::engine::testing::DrawCall& call) {
    std::ostringstream out;
    out.precision(17);
    out << static_cast<int>(call.kind) << (call.filled ? "F" : "") << " " << call.text << " |";
    for (const double value : call.values) out << ' ' << value;
    out << " | " << call.colour.isPalette << ',' << call.colour.index << ',' << call.colour.rgbValue;
    return out.str();
}

// 30 x 30 grid-file points, one unreadable record and one far outside.
std::string gridFile() {
    std::ostringstream grid;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) grid << column * 34 + 3 << ' ' << 1000 - row * 34 << '\n';
    grid << "not a point\n5000 5000\n";
    return grid.str();
}

// What a job must show for its kind of run to have been exercised.
enum class Shows { results, exactHits, laterPasses };

struct Job {
    const char* name;
    std::vector<std::pair<std::string, std::string>> keys;
    Shows shows = Shows::results;
};
void PrintTo(const Job& job, std::ostream* out) { *out << job.name; }

const std::vector<std::pair<std::string, std::string>> kCommon = {
    {"jsetint", "1"}, {"xlint", "0"},   {"xhint", "1000"}, {"ylint", "0"},  {"yhint", "1000"},
    {"dstinc", "40"}, {"minpts", "10"}, {"maxpts", "30"},  {"CO", "0.005"}, {"C1", "0.4"},
    {"A1", "400"},    {"nlag", "12"},   {"hmax", "0"},
};

class ThreadCount : public kestro::engine::testing::RunFixture, public ::testing::WithParamInterface<Job> {
protected:
    RunResult runWith(const std::string& threads) {
        const std::filesystem::path folder = this->folder.file("threads_" + threads);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        writeFile(folder / "data.txt", fieldData());
        writeFile(folder / "grid.txt", gridFile());
        set("outdir", "''");
        for (const auto& [key, value] : kCommon) set(key, value);
        for (const auto& [key, value] : GetParam().keys) set(key, value);
        writeFile(folder / "control.txt", controlText());
        setenv("KESTRO_THREADS", threads.c_str(), 1);
        kestro::engine::testing::PlacingSession session;
        RunResult result;
        result.exitCode = kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock());
        unsetenv("KESTRO_THREADS");
        const auto read = [&](const char* name) {
            return std::filesystem::exists(folder / name) ? readFile(folder / name) : std::string("(none)");
        };
        result.kriged = read("kriged.txt");
        result.parameters = read("parameter.txt");
        result.summary = read("out.kov");
        result.report = reportWithoutClock(read("report.txt"));
        // The window shows the elapsed time too.
        for (const auto& written : session.text.written)
            if (written.text.find("Elapsed") == std::string::npos) result.text.push_back(written);
        result.standard = session.standard.written;
        for (const auto& call : session.graphics.calls) result.drawing.push_back(drawText(call));
        return result;
    }
};

TEST_P(ThreadCount, SameBytesWithOneTwoAndFiveThreads) {
    const RunResult serial = runWith("1");
    ASSERT_EQ(serial.exitCode, 0);
    const auto records = kestro::engine::testing::parseRecords(serial.kriged);
    ASSERT_GT(records.size(), 100u);
    std::size_t exact = 0, outOfOrder = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].error == 0.0) ++exact;
        if (r > 0 && records[r].point < records[r - 1].point) ++outOfOrder;
    }
    if (GetParam().shows == Shows::exactHits) {
        EXPECT_GT(exact, 10u);
    }
    if (GetParam().shows == Shows::laterPasses) {
        EXPECT_GT(outOfOrder, 0u);
    }
    for (const std::string threads : {"2", "5"}) {
        SCOPED_TRACE(threads + " threads");
        const RunResult parallel = runWith(threads);
        EXPECT_EQ(parallel.exitCode, serial.exitCode);
        EXPECT_EQ(parallel.kriged, serial.kriged);
        EXPECT_EQ(parallel.parameters, serial.parameters);
        EXPECT_EQ(parallel.summary, serial.summary);
        EXPECT_EQ(parallel.report, serial.report);
        EXPECT_EQ(parallel.text, serial.text);
        EXPECT_EQ(parallel.standard, serial.standard);
        EXPECT_EQ(parallel.drawing, serial.drawing);
    }
}

// Each kind of run the passes distinguish; the block jobs use a linear
// variogram without nugget on a coarse block, whose variance comes out negative
// at some points, so the discretisation grows during the run.
INSTANTIATE_TEST_SUITE_P(
    Modes, ThreadCount,
    ::testing::Values(
        Job{"globalWithMapAndExactHits", {{"dstinc", "20"}, {"jimap", "1"}}, Shows::exactHits},
        Job{"fittedGlobalVariogramPlotted", {{"jcomvar", "1"}, {"jigraph", "1"}, {"maxpts", "50"}}},
        Job{"localVariogramPlotted", {{"jlockrg", "1"}, {"jigraph", "1"}, {"jimap", "1"}, {"dstinc", "50"}}},
        Job{"localVariogramFewNeighbours", {{"jlockrg", "1"}, {"maxpts", "9"}, {"minpts", "3"}, {"dstinc", "25"}}},
        Job{"localTrend", {{"jlockrg", "1"}, {"itrend", "1"}, {"maxpts", "40"}, {"hmax", "200"}, {"dstinc", "60"}}},
        Job{"lognormal", {{"lognorm", "1"}}},
        Job{"simpleWithoutNegativeWeights", {{"jordkrg", "0"}, {"iconvex", "1"}}},
        Job{"blockGrowingDiscretisation",
            {{"jpntkrg", "0"}, {"nest", "8"}, {"xside", "100"}, {"yside", "100"}, {"modtyp", "4"},
             {"CO", "0"}, {"C1", "1"}, {"A1", "5000"}, {"maxpts", "40"}, {"minpts", "3"}, {"dstinc", "30"}}},
        Job{"blockLocalVariogram",
            {{"jpntkrg", "0"}, {"jlockrg", "1"}, {"nest", "8"}, {"xside", "100"}, {"yside", "100"},
             {"modtyp", "4"}, {"CO", "0"}, {"C1", "1"}, {"A1", "5000"}, {"maxpts", "40"}, {"minpts", "3"},
             {"dstinc", "60"}}},
        Job{"gridFile", {{"igrids", "1"}, {"gridfile", "'grid.txt'"}, {"maxpts", "50"}}},
        Job{"deferredToPassesTwoAndThree",
            {{"igrids", "1"}, {"gridfile", "'grid.txt'"}, {"jsetrad", "1"}, {"radius", "100"},
             {"minpts", "25"}, {"maxpts", "40"}},
            Shows::laterPasses},
        Job{"anisotropicDirectionalSearch",
            {{"isomod", "0"}, {"icircs", "0"}, {"phi", "0.5"}, {"psin", "200"}, {"pcos", "500"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
