// Lag tables checked against hand-worked fixtures and against a plain
// double-precision pair loop written here with the 32-bit roundings of
// differences and semivariances.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "auxiliary/pairstat/lib/pair_variogram.hpp"
#include "platform/ui/testing/fake_session.hpp"

namespace kestro::pairstat {
namespace {

PointSet line(const std::vector<double>& x, const std::vector<double>& value) {
    PointSet points;
    points.x = x;
    points.y.assign(x.size(), 0.0);
    points.value = value;
    return points;
}

struct Row {
    double h, g, v;
    int count;
};

void expectRows(const LagTable& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.h.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(table.h[i], rows[i].h, 1e-12);
        EXPECT_NEAR(table.g[i], rows[i].g, 1e-12);
        EXPECT_NEAR(table.v[i], rows[i].v, 1e-9);
        EXPECT_EQ(table.pairs[i], rows[i].count);
    }
}

// Five points on a line at 0..4 with values 0, 1, 3, 6, 10; maximum distance
// 4 and 3 lags give lag width 1 and cut-off 3.5, so the pair at distance 4 is
// skipped. Gamma values: distance 1: 0.5, 2, 4.5, 8; distance 2: 4.5, 12.5,
// 24.5; distance 3: 18, 40.5 (two pairs only).
const PointSet kFivePoints = line({0, 1, 2, 3, 4}, {0, 1, 3, 6, 10});

TEST(PairVariogram, ToleranceZeroPutsEachPairInOneClassAndDropsTwoPairClasses) {
    kestro::ui::testing::RecordingTextWindow window;
    const LagTable table = pairVariogram(4.0f, 3, 0.0f, kFivePoints, window);
    // Class 2 (distance 1) and class 3 (distance 2); class 4 holds two pairs.
    expectRows(table, {{1.0, 3.75, 88.5 / 4 - 3.75 * 3.75, 4},
                       {2.0, 41.5 / 3, 776.75 / 3 - (41.5 / 3) * (41.5 / 3), 3}});
    EXPECT_EQ(table.dmin, 1.0);
    EXPECT_EQ(table.dmax, 2.0);
    EXPECT_EQ(table.gmin, 3.75);
    EXPECT_EQ(table.gmax, 41.5 / 3);
}

TEST(PairVariogram, ToleranceFiftyCountsPairsInTwoNeighbouringClasses) {
    kestro::ui::testing::RecordingTextWindow window;
    const LagTable table = pairVariogram(4.0f, 3, 50.0f, kFivePoints, window);
    // Distance 1 -> classes 1, 2; distance 2 -> 2, 3; distance 3 -> 3, 4.
    const double g2Sum = 15.0 + 41.5, g2SquaredSum = 88.5 + 776.75;
    const double g3Sum = 41.5 + 58.5, g3SquaredSum = 776.75 + 324.0 + 1640.25;
    expectRows(table, {{1.0, 3.75, 88.5 / 4 - 3.75 * 3.75, 4},
                       {10.0 / 7, g2Sum / 7, g2SquaredSum / 7 - (g2Sum / 7) * (g2Sum / 7), 7},
                       {2.4, g3Sum / 5, g3SquaredSum / 5 - (g3Sum / 5) * (g3Sum / 5), 5}});
}

TEST(PairVariogram, CoincidentPointsCountInTheFirstClassOnly) {
    // A tolerance of 150 % would spread a pair at distance 0 over classes 1
    // and 2; coincident points stay in class 1.
    kestro::ui::testing::RecordingTextWindow window;
    const PointSet points = line({5, 5, 5}, {1, 2, 4});
    const LagTable table = pairVariogram(10.0f, 4, 150.0f, points, window);
    const double g = (0.5 + 4.5 + 2.0) / 3, gSquared = (0.25 + 20.25 + 4.0) / 3;
    expectRows(table, {{0.0, g, gSquared - g * g, 3}});
}

TEST(PairVariogram, PairDistancesAre32BitReals) {
    // Four points on a diamond: four sides of length sqrt(2) in class 2 and
    // two diagonals of length 2 in class 3 (too few pairs). The distance of
    // each side is the 32-bit square root of 2, 1.41421353816986083984375,
    // not the 64-bit 1.4142135623730951.
    PointSet points;
    points.x = {0, 1, 2, 1};
    points.y = {1, 0, 1, 2};
    points.value = {3, 3, 3, 3};
    kestro::ui::testing::RecordingTextWindow window;
    const LagTable table = pairVariogram(4.0f, 3, 0.0f, points, window);
    expectRows(table, {{1.41421353816986083984375, 0.0, 0.0, 4}});
    EXPECT_EQ(table.h[0], 1.41421353816986083984375);
    EXPECT_EQ(table.dmax, 1.41421353816986083984375);
}

TEST(PairVariogram, EmptyTableKeepsTheStartingExtremes) {
    kestro::ui::testing::RecordingTextWindow window;
    const LagTable table = pairVariogram(0.0f, 10, 50.0f, line({1, 2}, {1, 1}), window);
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.dmin, 1.0000000200408773e21);
    EXPECT_EQ(table.dmax, -1.0000000200408773e21);
    EXPECT_EQ(table.gmin, 1.0000000200408773e21);
    EXPECT_EQ(table.gmax, -1.0000000200408773e21);
}

// The plain loop: every pair, the class span with truncation toward zero.
LagTable referenceTable(float maximum, int lagCount, float tolerancePercent,
                        const PointSet& points) {
    const float width = maximum / static_cast<float>(lagCount + 1);
    const float cutOff = (static_cast<float>(lagCount) + 0.5f) * width;
    const float cutOffSquared = cutOff * cutOff;
    const float tolerance = width * tolerancePercent / 100.0f;
    struct Sums {
        int count = 0;
        double d = 0, g = 0, g2 = 0;
    };
    std::map<int, Sums> classes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            // Differences, squared distance and distance as 32-bit reals.
            const float dx = static_cast<float>(points.x[j] - points.x[i]);
            const float dy = static_cast<float>(points.y[j] - points.y[i]);
            const double dz = static_cast<float>(points.value[j] - points.value[i]);
            const float d2 = dx * dx + dy * dy;
            if (d2 > cutOffSquared) continue;
            const double g = static_cast<float>(0.5 * dz * dz);
            const float d = std::sqrt(d2);
            int low = 1, high = 1;
            if (d > 1e-20f) {
                low = static_cast<int>(std::trunc((d - tolerance) / width)) + 1;
                high = static_cast<int>(std::trunc((d + tolerance) / width)) + 1;
                low = std::min(std::max(low, 1), lagCount + 2);
                high = std::min(std::max(high, 1), lagCount + 2);
            }
            for (int k = low; k <= high; ++k) {
                Sums& s = classes[k];
                ++s.count;
                s.d += d;
                s.g += g;
                s.g2 += g * g;
            }
        }
    }
    LagTable table;
    for (const auto& [k, s] : classes) {
        if (s.count < 3) continue;
        const double g = s.g / s.count;
        table.h.push_back(s.d / s.count);
        table.g.push_back(g);
        table.v.push_back(s.g2 / s.count - g * g);
        table.pairs.push_back(s.count);
    }
    return table;
}

void expectSameTable(const LagTable& actual, const LagTable& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.h.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual.h[i], expected.h[i]);
        EXPECT_EQ(actual.g[i], expected.g[i]);
        EXPECT_EQ(actual.v[i], expected.v[i]);
        EXPECT_EQ(actual.pairs[i], expected.pairs[i]);
    }
}

// A scattered fixture with large coordinates, so the 32-bit rounding of the
// differences matters.
PointSet scattered(std::size_t n) {
    PointSet points;
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        points.x.push_back(500000.0 + 1000.0 * next());
        points.y.push_back(6000000.0 + 700.0 * next());
        points.value.push_back(10.0 + 3.0 * next() + 0.001 * points.x.back());
    }
    return points;
}

TEST(PairVariogram, MatchesAPlainPairLoop) {
    const PointSet points = scattered(300);
    struct Case {
        float maximum;
        int lagCount;
        float tolerance;
    };
    for (const Case& c : {Case{600.0f, 15, 0.0f}, Case{600.0f, 15, 50.0f},
                          Case{250.0f, 40, 25.0f}, Case{2000.0f, 7, 200.0f}}) {
        SCOPED_TRACE(c.lagCount);
        kestro::ui::testing::RecordingTextWindow window;
        expectSameTable(pairVariogram(c.maximum, c.lagCount, c.tolerance, points, window),
                        referenceTable(c.maximum, c.lagCount, c.tolerance, points));
    }
}

TEST(PairVariogram, DefaultMaximumDistanceIsEightTenthsOfTheLargestPairDistance) {
    const PointSet points = line({3, 0, 1, 2, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0});
    EXPECT_EQ(defaultMaximumDistance(points), 0.8f * 9.0f);

    kestro::ui::testing::RecordingTextWindow window;
    const LagTable table = pairVariogram(0.0f, 5, 50.0f, points, window);
    expectSameTable(table, referenceTable(0.8f * 9.0f, 5, 50.0f, points));
    ASSERT_GE(window.lines.size(), 3u);
    EXPECT_EQ(window.lines[0], " Finding  max. distance ...");
    EXPECT_EQ(window.lines[1], " Calculating  ...");
}

TEST(PairVariogram, WritesOneProgressRecordPerPoint) {
    kestro::ui::testing::RecordingTextWindow window;
    pairVariogram(4.0f, 3, 0.0f, kFivePoints, window);
    const std::vector<std::string> expected{" Calculating  ...", " ", "+  20 %", "+  40 %",
                                            "+  60 %", "+  80 %", "+ 100 %"};
    EXPECT_EQ(window.lines, expected);
}

TEST(PairVariogram, TheLargestLagCountUsesTheTwoClassesBeyondTheLastLag) {
    // 2000 lags of width 1 (maximum 2001): pairs at about 2000 fall in class
    // 2001 and, widened by the tolerance, in class 2002.
    const PointSet points =
        line({0.0, 0.1, 0.2, 0.3, 2000.0, 2000.1, 2000.2, 2000.3}, {1, 2, 3, 4, 5, 6, 7, 8});
    for (float tolerance : {0.0f, 100.0f}) {
        SCOPED_TRACE(tolerance);
        kestro::ui::testing::RecordingTextWindow window;
        const LagTable table = pairVariogram(2001.0f, 2000, tolerance, points, window);
        const LagTable expected = referenceTable(2001.0f, 2000, tolerance, points);
        expectSameTable(table, expected);
        ASSERT_FALSE(table.h.empty());
        EXPECT_GT(table.dmax, 1999.9);
    }
}

}  // namespace
}  // namespace kestro::pairstat
