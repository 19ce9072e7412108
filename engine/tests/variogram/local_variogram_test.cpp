#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/variogram/local_variogram.hpp"
#include "engine/testing/cosine_field.hpp"

namespace {

using namespace kestro::engine;
using ModelSettings = kestro::fit::ModelSettings;
using kestro::engine::testing::Scatter;
using kestro::engine::testing::SpectralField;
using kestro::engine::testing::uniformScatter;

constexpr std::int32_t kExponential = 2;

ModelSettings startModel() {
    ModelSettings model;
    model.MODTYP = kExponential;
    model.CO = 0.0f;
    model.C1 = 1.0f;
    model.A1 = 10.0f;
    return model;
}

VariogramOptions localOptions() {
    VariogramOptions options;
    options.lags = {10, 0.0f, 50.0f, 1};
    options.model = startModel();
    options.local = true;
    options.dataVariance = 1.0f;
    return options;
}

double exponentialGamma(const ModelSettings& m, double h) {
    return h <= 0.0 ? 0.0 : m.CO + m.C1 * (1.0 - std::exp(-h / m.A1));
}

// The same quadratic surface in every test that needs a trend.
double quadratic(double x, double y) { return 5.0 + 0.4 * x - 0.2 * y + 0.01 * x * y + 0.02 * x * x - 0.015 * y * y; }

Scatter quadraticWithNoise(std::size_t count, unsigned seed, double noise) {
    Scatter s = uniformScatter(count, seed, 0.0, 40.0, 0.0, 40.0);
    std::mt19937 engine(seed + 1);
    std::normal_distribution<double> scatter(0.0, noise);
    for (std::size_t i = 0; i < count; ++i) s.z.push_back(static_cast<float>(quadratic(s.x[i], s.y[i]) + scatter(engine)));
    return s;
}

std::vector<std::int32_t> allOf(const Scatter& s) {
    std::vector<std::int32_t> list(s.z.size());
    std::iota(list.begin(), list.end(), 0);
    return list;
}

// One estimator and one local fit, as a local-variogram run holds them.
struct LocalRun {
    explicit LocalRun(bool trend, bool punctual = true) : local(localOptions(), lastRmse) {
        options.local = true;
        options.trend = trend;
        options.punctual = punctual;
        options.XSIDE = 4.0f;
        options.YSIDE = 4.0f;
    }
    KrigeResult krige(const Scatter& data, float XP, float YP, bool changed, const std::vector<std::int32_t>& list) {
        return estimator.krigePoint(data.x, data.y, data.z, XP, YP, changed, static_cast<std::int32_t>(list.size()),
                                    list, options, BVAR, NEST, &local);
    }

    static constexpr float kNoFitYet = -1.0f;
    float lastRmse = kNoFitYet;
    LocalVariogram local;
    KrigingOptions options;
    KrigingEstimator estimator{200, withModel(PointGammaSettings{}, startModel())};
    float BVAR = 0.0f;
    std::int32_t NEST = 4;
};

// Four points have six pairs, so at most three lag classes hold two pairs:
// that point fails, the same neighbourhood fails again on the next call, and
// a proper neighbourhood after it is fitted and kriged.
TEST(LocalVariogram, SparseNeighbourhoodFailsOnlyItsPoint) {
    Scatter data{{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 2, 3, 4}};
    const Scatter field = quadraticWithNoise(60, 3u, 1.0);
    for (std::size_t i = 0; i < field.z.size(); ++i) {
        data.x.push_back(field.x[i] + 100.0f);
        data.y.push_back(field.y[i]);
        data.z.push_back(field.z[i]);
    }
    LocalRun run(false);
    const std::vector<std::int32_t> sparse{0, 1, 2, 3};
    for (const bool changed : {true, false}) {
        EXPECT_EQ(run.krige(data, 0.5f, 0.5f, changed, sparse).INFO, kLocalVariogramFailed) << changed;
        EXPECT_EQ(run.local.lastStatus(), VariogramStatus::fewerThanFourClasses);
        EXPECT_EQ(run.lastRmse, LocalRun::kNoFitYet);
    }
    EXPECT_EQ(run.local.fits(), 2);

    std::vector<std::int32_t> dense(60);
    std::iota(dense.begin(), dense.end(), 4);
    const KrigeResult result = run.krige(data, 120.0f, 20.0f, true, dense);
    EXPECT_EQ(result.INFO, 0);
    EXPECT_EQ(run.local.lastStatus(), VariogramStatus::ok);
    EXPECT_GE(run.lastRmse, 0.0f);
    const ModelSettings& model = run.estimator.pointGamma().model;
    EXPECT_EQ(model.MODTYP, kExponential);
    EXPECT_GT(model.A1, 0.0f);
}

// A strong quadratic trend plus white noise of variance 0.25: fitted to the
// residuals the variogram is about the noise's; fitted to the values it
// carries the trend's large differences.
TEST(LocalVariogram, TrendIsRemovedBeforeTheVariogramIsFitted) {
    const Scatter data = quadraticWithNoise(150, 21u, 0.5);
    const std::vector<std::int32_t> list = allOf(data);
    for (const bool trend : {true, false}) {
        LocalRun run(trend);
        ASSERT_EQ(run.krige(data, 20.0f, 20.0f, true, list).INFO, 0) << trend;
        const double gammaAtTen = exponentialGamma(run.estimator.pointGamma().model, 10.0);
        if (trend) {
            EXPECT_EQ(run.local.lastTrend(), TrendStatus::fitted);
            EXPECT_GT(gammaAtTen, 0.1);
            EXPECT_LT(gammaAtTen, 0.6);
        } else {
            EXPECT_GT(gammaAtTen, 3.0);
        }
    }
}

// Nearly exact quadratic values: the residuals are tiny, so the prediction is
// the trend surface at the prediction point, and its variance is small.
TEST(LocalVariogram, TrendIsAddedBackAtThePredictionPoint) {
    const Scatter data = quadraticWithNoise(80, 8u, 0.01);
    const std::vector<std::int32_t> list = allOf(data);
    LocalRun run(true);
    for (const auto& [x, y] : {std::pair{17.3f, 22.1f}, std::pair{3.5f, 36.0f}, std::pair{31.0f, 9.25f}}) {
        const KrigeResult result = run.krige(data, x, y, false, list);
        ASSERT_EQ(result.INFO, 0);
        EXPECT_NEAR(result.ZEST, quadratic(x, y), 0.05) << x << "," << y;
        EXPECT_LT(result.SE, 0.1f);
    }
    EXPECT_EQ(run.local.fits(), 1);  // one neighbourhood, fitted once
}

// Neighbours on one straight line determine no quadratic surface: the point
// is kriged without the trend and its result stays finite.
TEST(LocalVariogram, NeighboursOnALineAreKrigedWithoutTheTrend) {
    Scatter data;
    for (int i = 0; i < 40; ++i) {
        data.x.push_back(2.0f + 1.5f * static_cast<float>(i));
        data.y.push_back(7.0f + 0.6f * static_cast<float>(i));
        data.z.push_back(static_cast<float>(3.0 + std::sin(0.3 * i) + 0.05 * i));
    }
    LocalRun run(true);
    const KrigeResult result = run.krige(data, 30.0f, 25.0f, true, allOf(data));
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(run.local.lastTrend(), TrendStatus::singular);
    EXPECT_TRUE(std::isfinite(result.ZEST));
    EXPECT_GT(result.ZEST, 1.0f);
    EXPECT_LT(result.ZEST, 7.0f);
    EXPECT_TRUE(std::isfinite(result.SE));
}

double blockBlockMean(const ModelSettings& model, double side, int nest) {
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= nest; ++i)
        for (int j = 1; j <= nest; ++j) points.push_back({(2 * i - 1) * side / (2.0 * nest), (2 * j - 1) * side / (2.0 * nest)});
    double sum = 0.0;
    for (std::size_t p = 0; p < points.size(); ++p)
        for (std::size_t q = 0; q < points.size(); ++q)
            if (p != q)
                sum += exponentialGamma(model, std::hypot(points[p].first - points[q].first, points[p].second - points[q].second));
    const auto n = static_cast<double>(points.size());
    return sum / (n * n - n);
}

// Block kriging with a local variogram: the block's own average variogram
// value is that of each neighbourhood's fitted model.
TEST(LocalVariogram, BlockVarianceFollowsEachNeighbourhoodsModel) {
    const SpectralField shortRange(2.0, 5u), longRange(15.0, 6u);
    Scatter data = uniformScatter(160, 31u, 0.0, 30.0, 0.0, 30.0);
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        if (i >= 80) data.x[i] += 100.0f;
        const SpectralField& field = i < 80 ? shortRange : longRange;
        data.z.push_back(static_cast<float>(3.0 * field(data.x[i], data.y[i])));
    }
    std::vector<std::int32_t> west(80), east(80);
    std::iota(west.begin(), west.end(), 0);
    std::iota(east.begin(), east.end(), 80);

    LocalRun run(false, false);
    std::vector<double> blockValues;
    for (const auto& [list, x] : {std::pair{west, 15.0f}, std::pair{east, 115.0f}}) {
        ASSERT_EQ(run.krige(data, x, 15.0f, true, list).INFO, 0);
        const double expected = blockBlockMean(run.estimator.pointGamma().model, 4.0, run.NEST);
        EXPECT_NEAR(run.BVAR, expected, 1e-5 * expected + 1e-7) << x;
        blockValues.push_back(run.BVAR);
    }
    EXPECT_NE(blockValues[0], blockValues[1]);
}

}  // namespace
