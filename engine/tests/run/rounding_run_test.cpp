// Runs of the built engine whose kriging systems their 32-bit variogram
// values cannot carry (Gaussian models with no or a tiny nugget), each point
// against ordinary kriging of the same neighbourhood worked out here in long
// double from the data as written: every point written is -99 or right to
// 1e-4 of the data's range, and few are -99.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::parseRecords;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using Long = long double;
using Keys = std::vector<std::pair<std::string, std::string>>;

const std::filesystem::path kEngine = KESTRO_BIN_DIR "/KestroEngine";
const std::string kExampleField = KESTRO_SOURCE_DIR "/examples/soil_carbon.txt";

struct Datum {
    Long x = 0, y = 0, value = 0;
};

std::vector<Datum> readData(const std::string& text) {
    std::vector<Datum> data;
    std::istringstream in(text);
    std::string heading;
    std::getline(in, heading);
    for (Datum d; in >> d.x >> d.y >> d.value;) data.push_back(d);
    return data;
}

// A field like the river-side survey that users compare with gstat: 155
// points at national-grid coordinates (near 180000, 330000, so the data sit
// beside a false origin) over 2.8 km x 3.9 km, two thirds along a curving
// band and clustered there, values like log-concentrations (4.7 to 7.5)
// falling away from the band. Fixed seed, written with two decimals.
std::string clusteredField() {
    std::mt19937 generator(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << "x y value\n";
    for (int k = 0; k < 155; ++k) {
        double x = 0, y = 0;
        if (k % 3 != 0) {
            const double along = unit(generator);
            y = 329700 + 3900 * along;
            x = 178700 + 600 * std::sin(4.0 * along) + 150 * noise(generator);
        } else {
            x = 178600 + 2800 * unit(generator);
            y = 329700 + 3900 * unit(generator);
        }
        const double band = 178700 + 600 * std::sin(4.0 * (y - 329700) / 3900);
        const double value = 4.7 + 2.6 * std::exp(-std::abs(x - band) / 700.0) + 0.15 * noise(generator);
        text << x << ' ' << y << ' ' << std::clamp(value, 4.7, 7.5) << '\n';
    }
    return text.str();
}

// Solves A w = b (by rows, n x n) by Gaussian elimination with partial
// pivoting in long double; false at a zero pivot.
bool solveLong(std::vector<Long>& A, std::vector<Long>& b, std::size_t n) {
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r * n + c]) > std::fabs(A[pivot * n + c])) pivot = r;
        if (A[pivot * n + c] == 0) return false;
        for (std::size_t k = 0; k < n; ++k) std::swap(A[pivot * n + k], A[c * n + k]);
        std::swap(b[pivot], b[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const Long f = A[r * n + c] / A[c * n + c];
            for (std::size_t k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t r = n; r-- > 0;) {
        Long s = b[r];
        for (std::size_t k = r + 1; k < n; ++k) s -= A[r * n + k] * b[k];
        b[r] = s / A[r * n + r];
    }
    return true;
}

struct Reference {
    bool tie = false;  // the MAXPTS-th and the next datum at one distance: either may join
    Long prediction = 0, standardError = 0;
};

// Ordinary punctual kriging from the MAXPTS nearest data with the Gaussian
// model C0 + C1 (1 - exp(-(h/A1)^2)), 0 at h = 0.
Reference referenceKriging(const std::vector<Datum>& data, Long x, Long y, std::size_t MAXPTS, Long C0, Long C1,
                           Long A1) {
    const auto distance = [&](const Datum& d) { return std::hypot(d.x - x, d.y - y); };
    std::vector<Datum> nearest = data;
    std::sort(nearest.begin(), nearest.end(), [&](const Datum& a, const Datum& b) { return distance(a) < distance(b); });
    Reference reference;
    if (nearest.size() > MAXPTS && distance(nearest[MAXPTS]) - distance(nearest[MAXPTS - 1]) < 1E-3L) {
        reference.tie = true;
        return reference;
    }
    nearest.resize(std::min(MAXPTS, nearest.size()));
    const std::size_t n = nearest.size(), order = n + 1;
    const auto gamma = [&](Long h) { return h < 1E-6L ? 0.0L : C0 - C1 * std::expm1(-(h / A1) * (h / A1)); };
    std::vector<Long> A(order * order, 0.0L), b(order, 1.0L);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < n; ++k)
            A[i * order + k] = gamma(std::hypot(nearest[i].x - nearest[k].x, nearest[i].y - nearest[k].y));
        A[i * order + n] = A[n * order + i] = 1.0L;
        b[i] = gamma(distance(nearest[i]));
    }
    const std::vector<Long> rightHandSide = b;
    if (!solveLong(A, b, order)) return reference;
    Long variance = 0;
    for (std::size_t i = 0; i < order; ++i) variance += b[i] * rightHandSide[i];
    for (std::size_t i = 0; i < n; ++i) reference.prediction += b[i] * nearest[i].value;
    reference.standardError = std::sqrt(std::max(variance, 0.0L));
    return reference;
}

class RoundingRun : public kestro::engine::testing::RunFixture {};

struct Case {
    std::string name;
    bool exampleField;  // else the clustered field
    Keys keys;
    std::size_t MAXPTS;
    Long C0, C1, A1;
};

TEST_F(RoundingRun, EveryPointWrittenIsRightToTheToleranceOrFails) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    const Keys example = {{"jsetint", "1"}, {"xhint", "1000"}, {"yhint", "1000"}, {"dstinc", "50"},
                          {"minpts", "1"},  {"maxpts", "5"},   {"modtyp", "3"},   {"CO", "0"},
                          {"C1", ".18"},    {"A1", "450"}};
    const Keys clustered = {{"jsetint", "1"}, {"xlint", "178900"}, {"xhint", "180100"}, {"ylint", "330300"},
                            {"yhint", "331900"}, {"dstinc", "80"}, {"minpts", "1"}, {"maxpts", "100"},
                            {"jsetrad", "1"}, {"radius", "100000"}, {"modtyp", "3"}, {"C1", ".6"}, {"A1", "500"}};
    const auto with = [](Keys keys, const Keys& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::vector<Case> cases{
        {"ExampleGaussianFiveNearest", true, example, 5, 0, 0.18L, 450},
        {"ClusteredGaussianNugget0.017%", false, with(clustered, {{"CO", ".0001"}}), 100, 0.0001L, 0.6L, 500},
        {"ClusteredGaussianNugget0.001%", false, with(clustered, {{"CO", ".000006"}}), 100, 0.000006L, 0.6L, 500},
    };
    const Keys fixtureKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = fixtureKeys;
        const std::string dataText = c.exampleField ? readFile(kExampleField) : clusteredField();
        writeFile(folder.file("data.txt"), dataText);
        for (const auto& [key, value] : c.keys) set(key, value);
        writeControl();
        const auto end = kestro::files::testing::runProgramIn(
            kEngine, folder.path(), {.arguments = {"control.txt"}, .environment = {"KESTRO_HEADLESS=1"}});
        ASSERT_EQ(end.exitCode, 0) << end.output << end.errors;

        const std::vector<Datum> data = readData(dataText);
        const auto [low, high] = std::minmax_element(data.begin(), data.end(),
                                                     [](const Datum& a, const Datum& b) { return a.value < b.value; });
        // The tolerance, and half a unit of the output's fifth decimal.
        const Long allowed = 1E-4L * (high->value - low->value) + 5E-6L;
        const std::vector<OutputRecord> records = parseRecords(readFile(folder.file("kriged.txt")));
        ASSERT_GE(records.size(), 300u);
        std::size_t failed = 0, compared = 0;
        for (const OutputRecord& r : records) {
            if (r.prediction == -99.0 && r.error == -99.0) {
                ++failed;
                continue;
            }
            const Reference expected = referenceKriging(data, r.x, r.y, c.MAXPTS, c.C0, c.C1, c.A1);
            if (expected.tie) continue;
            ++compared;
            EXPECT_LE(std::fabs(r.prediction - expected.prediction), allowed)
                << "point " << r.point << " (" << r.x << ", " << r.y << ")";
            EXPECT_LE(std::fabs(r.error - expected.standardError), allowed)
                << "point " << r.point << " (" << r.x << ", " << r.y << ")";
        }
        EXPECT_EQ(failed, 0u);
        EXPECT_GE(compared, records.size() * 9 / 10);
    }
}

}  // namespace
