// Lag classes of the experimental variogram: class membership worked out by
// hand on pairs that lie far apart from each other, weights against a plain
// loop over pairs, the default maximum distance, and degenerate inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/variogram/empirical_variogram.hpp"
#include "platform/numeric/random.hpp"

namespace {

using kestro::engine::empiricalVariogram;
using kestro::engine::LagOptions;
using kestro::fit::LagTable;
using kestro::numeric::UniformGenerator;

struct Points {
    std::vector<float> X, Y, Z;
    void add(float x, float y, float z) {
        X.push_back(x);
        Y.push_back(y);
        Z.push_back(z);
    }
};

// Two-point groups 100 apart along x, so that with a maximum distance of 5
// only the pair inside each group counts. Lag width 1 (NLAG 4, HMAX 5).
// Separations and gamma values 0.5 (Z)^2 of the pairs:
//   a 0.5   g 2      b 0.625 g 8      c 1.5  g 4.5    d 2.5  g 0.5
//   e 2.75  g 4.5    f 3.5   g 0      h 3.25 g 0      i 0.25 g 18
struct PairFixture {
    Points points;
    PairFixture() {
        const float separation[] = {0.5f, 0.625f, 1.5f, 2.5f, 2.75f, 3.5f, 3.25f, 0.25f};
        const float difference[] = {2.0f, 4.0f, 3.0f, 1.0f, 3.0f, 0.0f, 0.0f, 6.0f};
        for (int k = 0; k < 8; ++k) {
            const float x = 100.0f * static_cast<float>(k);
            points.add(x, 7.0f, 1.0f);
            points.add(x + separation[k], 7.0f, 1.0f + difference[k]);
        }
    }
};

struct HandPair {
    double distance, gamma;
};

struct ExpectedClass {
    std::vector<HandPair> pairs;
};

void expectClasses(const LagTable& table, const std::vector<ExpectedClass>& expected) {
    ASSERT_EQ(table.size(), static_cast<std::int32_t>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        double distanceSum = 0, gammaSum = 0;
        for (const HandPair& pair : expected[k].pairs) {
            distanceSum += pair.distance;
            gammaSum += pair.gamma;
        }
        const auto count = static_cast<double>(expected[k].pairs.size());
        EXPECT_EQ(table.pairs[k], static_cast<std::int32_t>(expected[k].pairs.size())) << "class " << k;
        EXPECT_DOUBLE_EQ(table.h[k], distanceSum / count) << "class " << k;
        EXPECT_DOUBLE_EQ(table.g[k], gammaSum / count) << "class " << k;
    }
}

constexpr HandPair a{0.5, 2}, b{0.625, 8}, c{1.5, 4.5}, d{2.5, 0.5}, e{2.75, 4.5}, f{3.5, 0},
    h{3.25, 0}, i{0.25, 18};

TEST(EmpiricalVariogram, WithoutToleranceEachPairFallsIntoOneClass) {
    PairFixture fixture;
    UniformGenerator uniform;
    const LagTable table = empiricalVariogram(fixture.points.X, fixture.points.Y, fixture.points.Z,
                                              LagOptions{4, 5.0f, 0.0f, 0}, uniform);
    // Class 2 holds only c (one pair) and is dropped; class 5 is empty.
    expectClasses(table, {{{a, b, i}}, {{d, e}}, {{f, h}}});
    EXPECT_DOUBLE_EQ(table.dmin, (0.5 + 0.625 + 0.25) / 3);
    EXPECT_DOUBLE_EQ(table.dmax, (3.5 + 3.25) / 2);
    EXPECT_DOUBLE_EQ(table.gmin, 0.0);
    EXPECT_DOUBLE_EQ(table.gmax, (2.0 + 8.0 + 18.0) / 3);
}

TEST(EmpiricalVariogram, HalfWidthToleranceSpreadsPairsOverTwoClasses) {
    PairFixture fixture;
    UniformGenerator uniform;
    const LagTable table = empiricalVariogram(fixture.points.X, fixture.points.Y, fixture.points.Z,
                                              LagOptions{4, 5.0f, 50.0f, 0}, uniform);
    // Pairs at half a lag width or more count in two neighbouring classes,
    // i (0.25) in class 1 only; class 5 holds f alone and is dropped.
    expectClasses(table, {{{a, b, i}}, {{a, b, c}}, {{c, d, e, h}}, {{d, e, f, h}}});
}

TEST(EmpiricalVariogram, CoincidentPointsCountInTheFirstClassOnly) {
    Points points;
    points.add(0, 0, 1);
    points.add(0, 0, 3);    // coincident with the first: gamma 2
    points.add(50, 0, 0);
    points.add(50.25f, 0, 4);  // 0.25 apart: gamma 8
    UniformGenerator uniform;
    // A tolerance of 1.5 lag widths would carry any pair from 0 to 0.5 into class 2 as well.
    const LagTable table = empiricalVariogram(points.X, points.Y, points.Z, LagOptions{4, 5.0f, 150.0f, 0},
                                              uniform);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table.pairs[0], 2);
    EXPECT_DOUBLE_EQ(table.h[0], 0.125);
    EXPECT_DOUBLE_EQ(table.g[0], 5.0);
}

// A plain loop over pairs in double precision: classes from lo to hi, the
// kept ones' means and weights.
LagTable referenceTable(const Points& points, std::int32_t NLAG, double HMAX, double TOLAG, std::int32_t IWEI) {
    const double L = HMAX / (NLAG + 1);
    const double T = L * TOLAG / 100;
    const std::size_t classCount = static_cast<std::size_t>(NLAG) + 2;
    std::vector<double> count(classCount), dsum(classCount), gsum(classCount), g2sum(classCount);
    for (std::size_t p = 0; p < points.X.size(); ++p)
        for (std::size_t q = p + 1; q < points.X.size(); ++q) {
            const double dx = double(points.X[q]) - points.X[p], dy = double(points.Y[q]) - points.Y[p];
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance > (NLAG + 0.5) * L) continue;
            const double dz = double(points.Z[q]) - points.Z[p];
            const double gamma = 0.5 * dz * dz;
            long lo = static_cast<long>(std::trunc((distance - T) / L)) + 1;
            long hi = static_cast<long>(std::trunc((distance + T) / L)) + 1;
            lo = std::max(1L, std::min(lo, static_cast<long>(classCount)));
            hi = std::max(1L, std::min(hi, static_cast<long>(classCount)));
            for (long k = lo; k <= hi; ++k) {
                count[k - 1] += 1;
                dsum[k - 1] += distance;
                gsum[k - 1] += gamma;
                g2sum[k - 1] += gamma * gamma;
            }
        }
    LagTable table;
    for (std::size_t k = 0; k < classCount; ++k) {
        if (count[k] < 2) continue;
        const double g = gsum[k] / count[k];
        double v = g2sum[k] / count[k] - g * g;
        if (v <= 0) v = 1e-6;
        double w = 1;
        if (IWEI == 1 || IWEI == 4) w = std::sqrt(count[k]);
        if (IWEI == 2) w = 1 / std::sqrt(v);
        if (IWEI == 3) w = std::sqrt(count[k] / v);
        table.h.push_back(dsum[k] / count[k]);
        table.g.push_back(g);
        table.w.push_back(w);
        table.pairs.push_back(static_cast<std::int32_t>(count[k]));
    }
    return table;
}

Points scatteredPoints(int n, unsigned seed) {
    std::mt19937 engine(seed);
    Points points;
    for (int k = 0; k < n; ++k) {
        const double x = std::ldexp(static_cast<double>(engine() >> 8), -24) * 100.0;
        const double y = std::ldexp(static_cast<double>(engine() >> 8), -24) * 60.0;
        const double z = std::sin(x / 17.0) + std::cos(y / 11.0) + std::ldexp(double(engine() >> 8), -24);
        points.add(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    return points;
}

TEST(EmpiricalVariogram, WeightsOfEveryCodeAgreeWithAPlainLoopOverPairs) {
    const Points points = scatteredPoints(60, 2024u);
    for (const std::int32_t IWEI : {0, 1, 2, 3, 4, 7, -1}) {
        for (const float TOLAG : {0.0f, 50.0f, 80.0f}) {
            SCOPED_TRACE(testing::Message() << "IWEI " << IWEI << " TOLAG " << TOLAG);
            UniformGenerator uniform;
            const LagTable table = empiricalVariogram(points.X, points.Y, points.Z,
                                                      LagOptions{9, 70.0f, TOLAG, IWEI}, uniform);
            const LagTable expected = referenceTable(points, 9, 70.0, TOLAG, IWEI);
            ASSERT_EQ(table.size(), expected.size());
            for (std::int32_t k = 0; k < table.size(); ++k) {
                const auto slot = static_cast<std::size_t>(k);
                EXPECT_EQ(table.pairs[slot], expected.pairs[slot]);
                EXPECT_NEAR(table.h[slot], expected.h[slot], 1e-5 * expected.h[slot]);
                EXPECT_NEAR(table.g[slot], expected.g[slot], 1e-5 * expected.g[slot]);
                EXPECT_NEAR(table.w[slot], expected.w[slot], 1e-4 * expected.w[slot]);
            }
        }
    }
}

TEST(EmpiricalVariogram, ClassWithoutVariationWeighsAboutAThousand) {
    PairFixture fixture;
    const struct {
        std::int32_t IWEI;
        double weight;  // the class of f and h: two pairs, both gamma 0
    } cases[] = {{0, 1.0}, {1, std::sqrt(2.0)}, {2, 1.0 / std::sqrt(double(1e-6f))},
                 {3, std::sqrt(2.0 / double(1e-6f))}, {4, std::sqrt(2.0)}};
    for (const auto& testCase : cases) {
        UniformGenerator uniform;
        const LagTable table = empiricalVariogram(fixture.points.X, fixture.points.Y, fixture.points.Z,
                                                  LagOptions{4, 5.0f, 0.0f, testCase.IWEI}, uniform);
        ASSERT_EQ(table.size(), 3);
        EXPECT_DOUBLE_EQ(table.w[2], testCase.weight) << "IWEI " << testCase.IWEI;
    }
    EXPECT_NEAR(1.0 / std::sqrt(double(1e-6f)), 1000.0, 1e-3);
}

// The default maximum as defined: the platform generator from its start, one
// draw per pair of all points but the last, the pairs drawn at 0.5 or more.
float sampledDefault(const Points& points) {
    UniformGenerator draws;
    float largest = -1e21f;
    for (std::size_t p = 0; p + 2 < points.X.size(); ++p)
        for (std::size_t q = p + 1; q + 1 < points.X.size(); ++q) {
            const float r = draws.next();
            if (r < 0.5f) continue;
            const float dx = points.X[q] - points.X[p], dy = points.Y[q] - points.Y[p];
            largest = std::max(largest, std::sqrt(dx * dx + dy * dy));
        }
    return 0.75f * largest;
}

TEST(EmpiricalVariogram, DefaultMaximumLeavesTheLastPointOut) {
    Points points = scatteredPoints(30, 77u);
    points.add(5000.0f, 5000.0f, 0.0f);  // far away, last
    const float expected = sampledDefault(points);
    UniformGenerator uniform;
    EXPECT_EQ(kestro::engine::defaultMaximumDistance(points.X, points.Y, uniform), expected);
    EXPECT_LT(expected, 100.0f);
}

TEST(EmpiricalVariogram, LastPointStillEntersTheClassesUnderTheDefaultMaximum) {
    Points points = scatteredPoints(30, 78u);
    points.add(50.0f, 30.0f, 40.0f);  // in the middle, with an outlying value
    const float maximum = sampledDefault(points);
    UniformGenerator uniform;
    const LagTable table = empiricalVariogram(points.X, points.Y, points.Z, LagOptions{10, 0.0f, 0.0f, 1}, uniform);
    const LagTable expected = referenceTable(points, 10, maximum, 0.0, 1);
    ASSERT_EQ(table.size(), expected.size());
    ASSERT_GE(table.size(), 4);
    for (std::size_t k = 0; k < expected.h.size(); ++k) {
        EXPECT_EQ(table.pairs[k], expected.pairs[k]);
        EXPECT_NEAR(table.g[k], expected.g[k], 1e-5 * expected.g[k]);
    }
}

TEST(EmpiricalVariogram, DefaultMaximumFallsBackToAllPairsWhenNoneIsDrawnApart) {
    // Two points: the sample (all points but the last) holds no pair.
    Points two;
    two.add(0, 0, 0);
    two.add(3, 4, 1);
    UniformGenerator uniform;
    EXPECT_FLOAT_EQ(kestro::engine::defaultMaximumDistance(two.X, two.Y, uniform), 0.75f * 5.0f);
    // Every pair of the sample coincident.
    Points stacked;
    for (int k = 0; k < 3; ++k) stacked.add(1, 1, float(k));
    stacked.add(4, 5, 0);
    EXPECT_FLOAT_EQ(kestro::engine::defaultMaximumDistance(stacked.X, stacked.Y, uniform), 0.75f * 5.0f);
}

TEST(EmpiricalVariogram, DegenerateInputsGiveFewOrNoClasses) {
    UniformGenerator uniform;
    Points same;
    for (int k = 0; k < 5; ++k) same.add(2, 2, float(k));
    // All points at one place: a zero maximum distance, every pair coincident.
    const LagTable stacked = empiricalVariogram(same.X, same.Y, same.Z, LagOptions{20, 0.0f, 50.0f, 3}, uniform);
    ASSERT_EQ(stacked.size(), 1);
    EXPECT_EQ(stacked.pairs[0], 10);
    EXPECT_EQ(stacked.h[0], 0.0);

    Points none;
    EXPECT_EQ(empiricalVariogram(none.X, none.Y, none.Z, LagOptions{20, 0.0f, 50.0f, 0}, uniform).size(), 0);
    Points one;
    one.add(1, 1, 1);
    EXPECT_EQ(empiricalVariogram(one.X, one.Y, one.Z, LagOptions{20, 0.0f, 50.0f, 0}, uniform).size(), 0);

    const Points points = scatteredPoints(40, 5u);
    for (const std::int32_t NLAG : {0, -1, -30, kestro::engine::kMaxLagCount + 1})
        EXPECT_EQ(empiricalVariogram(points.X, points.Y, points.Z, LagOptions{NLAG, 50.0f, 0.0f, 0}, uniform).size(), 0)
            << "NLAG " << NLAG;
}

TEST(EmpiricalVariogram, MoreThanAThousandClassesAreKept) {
    // 1200 points one apart on a line; lag width 1: class d + 1 holds 1200 - d pairs.
    Points line;
    for (int k = 0; k < 1200; ++k) line.add(static_cast<float>(k), 0, std::sin(static_cast<float>(k) / 40.0f));
    UniformGenerator uniform;
    const LagTable table = empiricalVariogram(line.X, line.Y, line.Z, LagOptions{1200, 1201.0f, 0.0f, 1}, uniform);
    ASSERT_EQ(table.size(), 1198);
    EXPECT_DOUBLE_EQ(table.h.front(), 1.0);
    EXPECT_EQ(table.pairs.front(), 1199);
    EXPECT_DOUBLE_EQ(table.h.back(), 1198.0);
    EXPECT_EQ(table.pairs.back(), 2);
}

}  // namespace
