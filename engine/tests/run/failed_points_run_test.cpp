// Runs of the built engine whose kriging systems are too ill-conditioned for
// the precision of their variogram values, or whose variances come out
// negative, beside sound ones: which points fail (-99, the report's failure
// line), the summary that ends the report and the window and goes to
// standard error, the exit code, and the same counts on one thread or four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/closing_summary.hpp"
#include "engine/testing/dense_kriging.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::engine::testing::closingSummary;
using kestro::engine::testing::Datum;
using kestro::engine::testing::errorWords;
using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::parseRecords;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using kestro::files::testing::ProgramEnd;

const std::filesystem::path kEngine = KESTRO_BIN_DIR "/KestroEngine";
const std::string kExampleField = KESTRO_SOURCE_DIR "/examples/soil_carbon.txt";

// Sixteen data 0.5 apart in a square of side 1.5, each datum a point of the
// 0.25 grid over it.
std::string clusterData() {
    std::ostringstream text;
    text << "x y value\n";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            text << 0.5 * column << ' ' << 0.5 * row << ' '
                 << 1.0 + 0.1 * column - 0.05 * row + 0.02 * ((row * column) % 3) << '\n';
    return text.str();
}

// Twelve data of a 100 x 100 field, for an anisotropic model.
const char* kTwelveData =
    "x y value\n32.4 15.1 5.76\n65.1 7.2 6.93\n53.6 36.6 5.68\n5.8 50.7 4.68\n3.7 43.4 4.41\n7 9.1 5.39\n"
    "42.5 82.7 4.43\n12.4 22.3 4.7\n62.7 94.8 4.88\n57.7 39.7 5.91\n97.6 4.7 8.02\n85.8 29 7.07\n";

std::vector<Datum> readData(const std::string& text) {
    std::vector<Datum> data;
    std::istringstream in(text);
    std::string heading;
    std::getline(in, heading);
    for (Datum d; in >> d.x >> d.y >> d.value;) data.push_back(d);
    return data;
}

std::size_t countLines(const std::string& text, const std::string& start) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) ++count;
    return count;
}

class FailedPointsRun : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }

    ProgramEnd runEngine(int threads) {
        writeControl();
        return kestro::files::testing::runProgramIn(
            kEngine, folder.path(),
            {.arguments = {"control.txt"},
             .environment = {"KESTRO_HEADLESS=1", "KESTRO_THREADS=" + std::to_string(threads)}});
    }

    // The example field's settings: the rectangle 0..1000 at 20, 2601 points.
    void useExampleField() {
        writeFile(folder.file("data.txt"), readFile(kExampleField));
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"jsetint", "1"}, {"xhint", "1000"}, {"yhint", "1000"}, {"dstinc", "20"}, {"minpts", "10"}})
            set(key, value);
    }
};

struct Case {
    std::string name;
    bool exampleField;  // else `data`
    std::string data;
    std::vector<std::pair<std::string, std::string>> keys;
    long points, failed, negative;
    int exitCode;
};

// Each case's counts are worked out independently: the Gaussian systems
// have conditions of 1E9 and more (hand-made cluster: about 7E11), the
// nugget cases about 3E4 (see the estimator's tests for the condition
// itself); the negative variances are counted by the dense solve below.
TEST_F(FailedPointsRun, FailedPointsAndNegativeVariancesAreCountedAndSummedUp) {
    const std::vector<std::pair<std::string, std::string>> gaussian = {
        {"modtyp", "3"}, {"CO", "0"}, {"C1", ".1588"}, {"A1", "354.6"}, {"maxpts", "100"}, {"jpntkrg", "1"}};
    const auto with = [](std::vector<std::pair<std::string, std::string>> keys,
                         const std::vector<std::pair<std::string, std::string>>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::vector<std::pair<std::string, std::string>> cluster = {
        {"jsetint", "1"}, {"xhint", "1.5"}, {"yhint", "1.5"}, {"dstinc", ".25"}, {"modtyp", "3"},
        {"CO", "0"},      {"C1", "1"},      {"A1", "5"},      {"xside", ".2"},  {"yside", ".2"}};
    const std::vector<std::pair<std::string, std::string>> anisotropic = {
        {"jsetint", "1"}, {"xhint", "100"}, {"yhint", "100"}, {"dstinc", "10"}, {"jsetrad", "1"},
        {"radius", "1000"}, {"isomod", "0"}, {"igeos", "1"}, {"icircs", "1"}, {"phi", ".5"},
        {"psin", "5"}, {"pcos", "100"}, {"modtyp", "1"}, {"CO", "0"}, {"C1", "1"}, {"A1", "50"}};
    const std::vector<Case> cases{
        {"ExampleGaussianWithoutNugget", true, "", gaussian, 2601, 2601, 0, 1},
        {"ExampleGaussianBlock", true, "", with(gaussian, {{"jpntkrg", "0"}}), 2601, 2601, 0, 1},
        {"ExampleGaussianSimple", true, "", with(gaussian, {{"jordkrg", "0"}}), 2601, 2601, 0, 1},
        {"ExampleGaussianOnePercentNugget", true, "", with(gaussian, {{"CO", ".001588"}}), 2601, 0, 0, 0},
        {"ExampleOnePercentNuggetBlock", true, "", with(gaussian, {{"CO", ".001588"}, {"jpntkrg", "0"}}),
         2601, 0, 0, 0},
        {"ExampleOnePercentNuggetSimple", true, "", with(gaussian, {{"CO", ".001588"}, {"jordkrg", "0"}}),
         2601, 0, 0, 0},
        {"ExampleSillOf1e5WithNugget", true, "",
         {{"modtyp", "1"}, {"CO", "1000"}, {"C1", "100000"}, {"A1", "450"}, {"maxpts", "100"}}, 2601, 0, 0, 0},
        // The 16 points on data are exact hits and keep their values: not
        // every point failed, so the run ends with 0.
        {"HandMadeClusterPunctual", false, clusterData(), cluster, 49, 33, 0, 0},
        {"HandMadeClusterBlock", false, clusterData(), with(cluster, {{"jpntkrg", "0"}}), 49, 49, 0, 1},
        {"AnisotropicSphericalBurgess", false, kTwelveData, anisotropic, 121, 0, 13, 0},
    };
    const auto fixtureKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = fixtureKeys;
        if (c.exampleField) {
            useExampleField();
        } else {
            writeFile(folder.file("data.txt"), c.data);
        }
        for (const auto& [key, value] : c.keys) set(key, value);

        std::string firstOutput;
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            std::filesystem::remove(folder.file("kriged.txt"));
            const ProgramEnd end = runEngine(threads);
            ASSERT_EQ(end.exitCode, c.exitCode) << end.output << end.errors;
            // A run that kriged no point writes no kriged output: the earlier one (none here) stays.
            const bool nothingKriged = c.failed == c.points;
            ASSERT_EQ(std::filesystem::exists(folder.file("kriged.txt")), !nothingKriged);
            const std::string output = nothingKriged ? std::string() : readFile(folder.file("kriged.txt"));
            if (!nothingKriged) {
                const std::vector<OutputRecord> records = parseRecords(output);
                ASSERT_EQ(static_cast<long>(records.size()), c.points);
                const auto failed = std::count_if(records.begin(), records.end(), [](const OutputRecord& r) {
                    return r.prediction == -99.0 && r.error == -99.0;
                });
                EXPECT_EQ(failed, c.failed);
            }
            const std::string report = readFile(folder.file("report.txt"));
            EXPECT_EQ(static_cast<long>(countLines(report, "  ** FAIL INTERPOLATION  AT POINT ")), c.failed);

            const std::string summary = closingSummary(report);
            const std::string total = " of " + std::to_string(c.points) + " prediction points ";
            if (c.failed == 0 && c.negative == 0) {
                EXPECT_EQ(summary, "");
                EXPECT_EQ(errorWords(end.errors), "");
            } else {
                EXPECT_EQ(errorWords(end.errors), summary);
                // The window ends with it too, after the elapsed time and before the closing question.
                const std::size_t elapsed = end.output.rfind("Elapsed time");
                ASSERT_NE(elapsed, std::string::npos) << end.output;
                const std::string window = closingSummary(std::string(kestro::engine::testing::kDisclaimerEnd) +
                                                          end.output.substr(elapsed));
                EXPECT_NE(window.find(summary), std::string::npos) << end.output;
            }
            EXPECT_EQ(summary.find(std::to_string(c.failed) + total + "could not be kriged") != std::string::npos,
                      c.failed > 0 && !nothingKriged)
                << summary;
            EXPECT_EQ(summary.find("None of the " + std::to_string(c.points) +
                                   " prediction points could be kriged, so no kriged output, parameter or summary "
                                   "file (out.kov) was written") != std::string::npos,
                      nothingKriged)
                << summary;
            if (c.failed > 0) {
                EXPECT_NE(summary.find(std::to_string(c.failed) + " of them had a kriging system that is singular, "
                                                                  "or too ill-conditioned"),
                          std::string::npos)
                    << summary;
            }
            EXPECT_EQ(summary.find(std::to_string(c.negative) + total + "had a negative kriging variance") !=
                          std::string::npos,
                      c.negative > 0)
                << summary;
            // Any number of threads: the same bytes and counts.
            if (threads == 1) firstOutput = output;
            EXPECT_EQ(output, firstOutput);
        }
    }
}

// The sound case with a sill of 1E5 is kriged as the dense solve of its own
// system says, at points spread over the field.
TEST_F(FailedPointsRun, ASillOf1e5WithANuggetIsKrigedAsADenseSolveSays) {
    useExampleField();
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"modtyp", "1"}, {"CO", "1000"}, {"C1", "100000"}, {"A1", "450"}, {"maxpts", "100"}})
        set(key, value);
    ASSERT_EQ(runEngine(4).exitCode, 0);
    const std::vector<OutputRecord> records = parseRecords(readFile(folder.file("kriged.txt")));
    ASSERT_EQ(records.size(), 2601u);
    const std::vector<Datum> data = readData(readFile(kExampleField));
    for (const std::size_t k : {0u, 700u, 1300u, 1999u, 2600u}) {
        const OutputRecord& r = records[k];
        SCOPED_TRACE(r.point);
        const auto distance = [&](const Datum& d) { return std::hypot(d.x - r.x, d.y - r.y); };
        std::vector<Datum> nearest = data;
        std::sort(nearest.begin(), nearest.end(),
                  [&](const Datum& a, const Datum& b) { return distance(a) < distance(b); });
        // The hundredth and the next datum must not tie, or the neighbourhood is a matter of rounding.
        ASSERT_GT(distance(nearest[100]) - distance(nearest[99]), 1e-2);
        nearest.resize(100);
        const auto expected = kestro::engine::testing::ordinaryKriging(nearest, r.x, r.y, {1, 1000, 100000, 450});
        ASSERT_TRUE(expected.has_value());
        EXPECT_NEAR(r.prediction, expected->prediction, 2e-4);
        EXPECT_NEAR(r.error, expected->standardError, 1e-4 * expected->standardError);
    }
}

// The dense solve behind the anisotropic case's count: ordinary kriging with
// all twelve data, the spherical model whose range follows the direction
// between two points, counted where its variance is negative; no variance
// lies near 0, where rounding could decide.
TEST(AnisotropicFixture, ThirteenOfItsPointsHaveANegativeVariance) {
    const std::vector<Datum> data = readData(kTwelveData);
    const double PHI = 0.5, PSIN = 5, PCOS = 100;
    const auto gamma = [&](double x1, double y1, double x2, double y2) {
        double dx = x1 - x2;
        const double dy = y1 - y2;
        const double h = std::hypot(dx, dy);
        if (h < 1e-6) return 0.0;
        if (std::abs(dx) < 1e-7) dx = 1e-7;
        const double theta = std::atan(dy / dx) - PHI;
        const double R = std::hypot(PCOS * std::cos(theta), PSIN * std::sin(theta));
        const double t = h / R;
        return h <= R ? 1.5 * t - 0.5 * t * t * t : 1.0;
    };
    const std::size_t n = data.size();
    int negative = 0;
    double closestToZero = 1;
    for (int row = 0; row <= 10; ++row) {
        for (int column = 0; column <= 10; ++column) {
            const double x = 10.0 * column, y = 100.0 - 10.0 * row;
            std::vector<double> A((n + 1) * (n + 1), 0.0), b(n + 1, 1.0);
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t k = 0; k < n; ++k)
                    A[i * (n + 1) + k] = i == k ? 0.0 : gamma(data[i].x, data[i].y, data[k].x, data[k].y);
                A[i * (n + 1) + n] = A[n * (n + 1) + i] = 1.0;
                b[i] = gamma(x, y, data[i].x, data[i].y);
            }
            const std::vector<double> rightHandSide = b;
            ASSERT_TRUE(kestro::engine::testing::solveDense(A, b, n + 1));
            double variance = 0;
            for (std::size_t i = 0; i <= n; ++i) variance += b[i] * rightHandSide[i];
            if (variance < 0) ++negative;
            closestToZero = std::min(closestToZero, std::abs(variance));
        }
    }
    EXPECT_EQ(negative, 13);
    EXPECT_GT(closestToZero, 0.01);
}

}  // namespace
