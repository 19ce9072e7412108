// Start values, the weighted fit, the one refit and the estimate's results,
// checked against closed-form models written here and against the weighted
// sum of squares computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/variogram/estimate_variogram.hpp"
#include "engine/core/variogram/model_fit.hpp"
#include "engine/fit/variogram_fit.hpp"

namespace {

using namespace kestro::engine;
using kestro::fit::FittingVector;
using kestro::fit::LagTable;
using Slot = kestro::fit::FittingVector;
using kestro::fit::DataScale;

// The scale of the points behind the hand-made tables: values of variance 4
// over a box of diagonal 800.
constexpr DataScale kScale{4.0, 800.0};

double sphericalModel(double C0, double C1, double A1, double h) {
    if (h >= A1) return C0 + C1;
    const double r = h / A1;
    return C0 + C1 * (1.5 * r - 0.5 * r * r * r);
}

double exponentialModel(double C0, double C1, double A1, double h) { return C0 + C1 * (1.0 - std::exp(-h / A1)); }

LagTable tableFrom(const std::vector<double>& h, const std::vector<double>& g, const std::vector<double>& w) {
    LagTable table;
    table.h = h;
    table.g = g;
    table.w = w;
    table.pairs.assign(h.size(), 2);
    for (std::size_t k = 0; k < h.size(); ++k) {
        table.dmin = std::min(table.dmin, h[k]);
        table.dmax = std::max(table.dmax, h[k]);
        table.gmin = std::min(table.gmin, g[k]);
        table.gmax = std::max(table.gmax, g[k]);
    }
    return table;
}

// Ten lags from 100 to 1000 on a spherical model (0.3, 2, 650), with a small
// alternating disturbance and unequal weights.
LagTable disturbedSpherical() {
    std::vector<double> h, g, w;
    for (int k = 1; k <= 10; ++k) {
        h.push_back(100.0 * k);
        g.push_back(sphericalModel(0.3, 2.0, 650.0, 100.0 * k) + (k % 2 == 0 ? 0.02 : -0.02));
        w.push_back(1.0 + 0.25 * k);
    }
    return tableFrom(h, g, w);
}

double weightedSumOfSquares(const LagTable& table, double C0, double C1, double A1) {
    double sum = 0;
    for (std::size_t k = 0; k < table.h.size(); ++k) {
        const double residual = (sphericalModel(C0, C1, A1, table.h[k]) - table.g[k]) * table.w[k];
        sum += residual * residual;
    }
    return sum;
}

// Start values and bounds from the table's extremes, in the engine's order
// and in the files' order that pairstat fits in; the same on every call, so a
// refit's mask is cleared again.
// Start values from the table's extremes and bounds from the data's scale, in
// the engine's order and in the files' order that pairstat fits in; the same
// on every call, so a refit's mask is cleared again.
TEST(InitialParameters, StartValuesAndBoundsFromTheTableInBothOrders) {
    const LagTable first = tableFrom({10, 20, 30, 40}, {1, 2, 3, 4}, {1, 1, 1, 1});
    const LagTable second = tableFrom({100, 200, 300, 600}, {5, 7, 9, 11}, {1, 1, 1, 1});
    const struct {
        std::int32_t MODTYP, NPAR;
    } models[] = {{1, 3}, {4, 3}, {5, 4}, {7, 4}, {8, 5}, {9, 5}};
    for (const auto& model : models) {
        SCOPED_TRACE(model.MODTYP);
        VariogramFitState state;
        initialiseParameters(state, model.MODTYP, first, {1.0, 1.0});
        state.setup.MASK[Slot::kA1] = 1;  // as a refit leaves it
        initialiseParameters(state, model.MODTYP, second, kScale);
        const auto& engine = state.setup;
        const auto file =
            kestro::fit::variogramStartValues<kestro::fit::ModelParameters>(model.MODTYP, second, kScale);
        using File = kestro::fit::ModelParameters;
        EXPECT_EQ(engine.NPAR, model.NPAR);
        EXPECT_EQ(file.NPAR, model.NPAR);
        for (std::int32_t mask : engine.MASK) EXPECT_EQ(mask, 0);
        for (std::int32_t mask : file.MASK) EXPECT_EQ(mask, 0);
        // Sills up to a million times the variance 4, C1 (and C2) from a
        // millionth of it, C0 from 0; A1 (and A2) from a millionth of the
        // extent 800, A1 up to 100 times it.
        const auto near = [](double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-15 * expected); };
        EXPECT_EQ(engine.lower.values[Slot::kC0], 0.0);
        EXPECT_EQ(file.lower.values[File::kC0], 0.0);
        near(engine.upper.values[Slot::kC0], 4e6);
        near(file.upper.values[File::kC0], 4e6);
        near(engine.lower.values[Slot::kC1], 4e-6);
        near(file.lower.values[File::kC1], 4e-6);
        near(engine.upper.values[Slot::kC1], 4e6);
        near(file.upper.values[File::kC1], 4e6);
        near(engine.lower.values[Slot::kA1], 8e-4);
        near(file.lower.values[File::kA1], 8e-4);
        near(engine.upper.values[Slot::kA1], 8e4);
        near(file.upper.values[File::kA1], 8e4);
        // gmin 5, gmax 11, dmax 600.
        EXPECT_EQ(engine.P.C0(), 5.0);
        EXPECT_EQ(engine.P.A1(), 600.0 / 1.5);
        EXPECT_EQ(engine.P.C1(), 6.0);
        EXPECT_EQ(file.P.C0(), 5.0);
        EXPECT_EQ(file.P.A1(), 600.0 / 1.5);
        EXPECT_EQ(file.P.C1(), 6.0);
        if (model.NPAR == 5) {
            near(engine.lower.values[Slot::kA2], 8e-4);
            near(file.lower.values[File::kA2], 8e-4);
            near(engine.lower.values[Slot::kC2], 4e-6);
            near(file.lower.values[File::kC2], 4e-6);
            EXPECT_EQ(engine.P.A2(), 600.0);
            EXPECT_EQ(engine.upper.values[Slot::kA2], 300000.0);
            EXPECT_EQ(engine.P.C2(), 11.0);
            EXPECT_EQ(engine.upper.values[Slot::kC2], 2200.0);
            EXPECT_EQ(file.P.A2(), 600.0);
            EXPECT_EQ(file.upper.values[File::kA2], 300000.0);
            EXPECT_EQ(file.P.C2(), 11.0);
            EXPECT_EQ(file.upper.values[File::kC2], 2200.0);
        }
        if (model.NPAR == 4) {
            EXPECT_EQ(engine.lower.values[Slot::kAlfa], 1e-5);
            EXPECT_EQ(file.lower.values[File::kAlfa], 1e-5);
            EXPECT_EQ(engine.P.ALFA(), 1.0);
            EXPECT_EQ(engine.upper.values[Slot::kAlfa], 1.9900000095367432);
            EXPECT_EQ(file.P.ALFA(), 1.0);
            EXPECT_EQ(file.upper.values[File::kAlfa], 1.9900000095367432);
        }
    }
}

TEST(VariogramFit, RecoversAnExactSphericalModel) {
    std::vector<double> h, g;
    for (int k = 1; k <= 12; ++k) {
        h.push_back(60.0 * k);
        g.push_back(sphericalModel(0.4, 1.6, 500.0, 60.0 * k));
    }
    const LagTable table = tableFrom(h, g, std::vector<double>(h.size(), 3.0));
    VariogramFitState state;
    initialiseParameters(state, 1, table, kScale);
    const FitOutcome outcome = fitModel(state, table, 1);
    ASSERT_TRUE(outcome.status.finished());
    EXPECT_NEAR(state.setup.P.C0(), 0.4, 1e-4);
    EXPECT_NEAR(state.setup.P.C1(), 1.6, 1e-4);
    EXPECT_NEAR(state.setup.P.A1(), 500.0, 0.05);
    // A perfect fit leaves a sum of squares at or below 1e-11: no RMSE.
    EXPECT_EQ(outcome.RMSE, 999.0);
}

TEST(VariogramFit, WeightedMinimumAndItsRmse) {
    const LagTable table = disturbedSpherical();
    VariogramFitState state;
    initialiseParameters(state, 1, table, kScale);
    const FitOutcome outcome = fitModel(state, table, 1);
    const double C0 = state.setup.P.C0(), C1 = state.setup.P.C1(), A1 = state.setup.P.A1();
    const double PHI = weightedSumOfSquares(table, C0, C1, A1);
    EXPECT_NEAR(outcome.RMSE, std::sqrt(PHI / 10.0), 1e-9);
    // A minimum of the weighted sum: every small move of a parameter raises it.
    for (const double step : {1e-3, -1e-3}) {
        EXPECT_GT(weightedSumOfSquares(table, C0 + step, C1, A1), PHI);
        EXPECT_GT(weightedSumOfSquares(table, C0, C1 * (1 + step), A1), PHI);
        EXPECT_GT(weightedSumOfSquares(table, C0, C1, A1 * (1 + step)), PHI);
    }
    EXPECT_NEAR(C1, 2.0, 0.1);
    EXPECT_NEAR(A1, 650.0, 30.0);
}

TEST(VariogramFit, WeightsOutsideTheUsableRangeCountAsOne) {
    LagTable odd = disturbedSpherical();
    LagTable plain = odd;
    odd.w[0] = 1e25;
    odd.w[3] = 0.0;
    odd.w[5] = 1e-16;
    plain.w[0] = plain.w[3] = plain.w[5] = 1.0;
    VariogramFitState oddState, plainState;
    initialiseParameters(oddState, 1, odd, kScale);
    initialiseParameters(plainState, 1, plain, kScale);
    fitModel(oddState, odd, 1);
    fitModel(plainState, plain, 1);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(oddState.setup.P.values[k], plainState.setup.P.values[k]);
}

TEST(VariogramFit, RefitRuleHoldsTheRangeFirstThenTheSill) {
    const LagTable table = tableFrom({100, 200, 300, 480}, {1, 2, 3, 4}, {1, 1, 1, 1});
    const double heldRange = 480.0 / 1.2000000476837158;
    const double heldSill = 0.949999988079071 * 4.0;
    // Where a parameter stands: between its bounds, on one, or a hair inside one.
    enum Place { inside, atLower, atUpper, nearLower, nearUpper };
    const struct {
        const char* name;
        std::int32_t MODTYP;
        Place A1, C1;
        Refit refit;
    } cases[] = {
        {"range at its lower bound", 1, atLower, inside, Refit::rangeHeld},
        {"range at its upper bound", 2, atUpper, inside, Refit::rangeHeld},
        {"both on a bound: the range wins", 3, atUpper, atUpper, Refit::rangeHeld},
        {"sill at its lower bound", 4, inside, atLower, Refit::sillHeld},
        {"sill at its upper bound", 8, inside, atUpper, Refit::sillHeld},
        {"range on a bound, double exponential", 9, atLower, inside, Refit::rangeHeld},
        {"near a bound is not on it", 1, nearUpper, nearLower, Refit::none},
        {"stable model is never refitted", 5, atUpper, inside, Refit::none},
        {"Cauchy model is never refitted", 6, inside, atLower, Refit::none},
        {"Matern model is never refitted", 7, atLower, atUpper, Refit::none},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VariogramFitState state;
        initialiseParameters(state, testCase.MODTYP, table, kScale);
        const auto place = [&](std::size_t slot, Place where, double between) {
            const double lower = state.setup.lower.values[slot], upper = state.setup.upper.values[slot];
            const double values[] = {between, lower, upper, lower * (1 + 1e-10), upper * (1 - 1e-15)};
            state.setup.P.values[slot] = values[where];
        };
        place(Slot::kA1, testCase.A1, 300.0);
        place(Slot::kC1, testCase.C1, 2.0);
        EXPECT_EQ(applyRefitRule(state, table, testCase.MODTYP), testCase.refit);
        EXPECT_EQ(state.setup.MASK[Slot::kA1], testCase.refit == Refit::rangeHeld ? 1 : 0);
        EXPECT_EQ(state.setup.MASK[Slot::kC1], testCase.refit == Refit::sillHeld ? 1 : 0);
        if (testCase.refit == Refit::rangeHeld) {
            EXPECT_EQ(state.setup.P.A1(), heldRange);
        }
        if (testCase.refit == Refit::sillHeld) {
            EXPECT_EQ(state.setup.P.C1(), heldSill);
        }
    }
}

struct LinePoints {
    std::vector<float> X, Y, Z;
};

// Points one apart on a line with values from f(x).
template <typename Function>
LinePoints line(int count, Function value) {
    LinePoints points;
    for (int k = 0; k < count; ++k) {
        points.X.push_back(static_cast<float>(k));
        points.Y.push_back(3.0f);
        points.Z.push_back(static_cast<float>(value(static_cast<double>(k))));
    }
    return points;
}

VariogramOptions optionsFor(std::int32_t MODTYP, float HMAX) {
    VariogramOptions options;
    options.lags = {10, HMAX, 50.0f, 0};
    options.model.MODTYP = MODTYP;
    options.dataVariance = 2.0f;
    return options;
}

TEST(EstimateVariogram, RangeOnItsBoundIsHeldAndTheFitRepeated) {
    // A gentle linear drift: the semivariogram grows like h^2 without a sill,
    // so the spherical range runs to its upper bound.
    const LinePoints points = line(120, [](double x) { return 0.05 * x; });
    VariogramFitState state;
    const VariogramEstimate estimate = estimateVariogram(points.X, points.Y, points.Z, optionsFor(1, 44.0f), state);
    ASSERT_EQ(estimate.status, VariogramStatus::ok);
    EXPECT_EQ(estimate.refit, Refit::rangeHeld);
    // It ran to its upper bound: 100 times the extent of the points (119).
    ASSERT_TRUE(estimate.refitCause.has_value());
    EXPECT_EQ(estimate.refitCause->slot, Slot::kA1);
    EXPECT_TRUE(estimate.refitCause->upper);
    EXPECT_EQ(estimate.scale.extent, 119.0);
    EXPECT_NEAR(estimate.refitCause->bound, 11900.0, 1e-9);
    EXPECT_TRUE(estimate.boundStops.empty());
    EXPECT_EQ(estimate.P.A1(), estimate.table.dmax / 1.2000000476837158);
    EXPECT_EQ(estimate.model.A1, static_cast<float>(estimate.table.dmax / 1.2000000476837158));
    // The refit minimises over C0 and C1 with the range held (weights 1).
    const double C0 = estimate.P.C0(), C1 = estimate.P.C1(), A1 = estimate.P.A1();
    const double PHI = weightedSumOfSquares(estimate.table, C0, C1, A1);
    for (const double step : {1e-3, -1e-3}) {
        if (C0 + step >= 0) {
            EXPECT_GT(weightedSumOfSquares(estimate.table, C0 + step, C1, A1), PHI);
        }
        EXPECT_GT(weightedSumOfSquares(estimate.table, C0, C1 * (1 + step), A1), PHI);
    }
}

TEST(EstimateVariogram, SillOnItsBoundIsHeldAndTheFitRepeated) {
    // Values alternating between -1 and 1 (with a trace of a slow wave): a
    // flat variogram at every lag but the shortest, whose structure the first
    // fit sets to nothing, C1 on its lower bound.
    const LinePoints points =
        line(150, [](double x) { return (static_cast<int>(x) % 2 != 0 ? 1.0 : -1.0) + 0.01 * std::sin(x * 7.3); });
    VariogramFitState state;
    const VariogramEstimate estimate = estimateVariogram(points.X, points.Y, points.Z, optionsFor(1, 100.0f), state);
    ASSERT_EQ(estimate.status, VariogramStatus::ok);
    EXPECT_EQ(estimate.refit, Refit::sillHeld);
    ASSERT_TRUE(estimate.refitCause.has_value());
    EXPECT_EQ(estimate.refitCause->slot, Slot::kC1);
    EXPECT_FALSE(estimate.refitCause->upper);
    EXPECT_NEAR(estimate.refitCause->bound, 1e-6 * estimate.scale.variance, 1e-21);
    EXPECT_EQ(estimate.P.C1(), 0.949999988079071 * estimate.table.gmax);
    EXPECT_EQ(estimate.model.C1, static_cast<float>(0.949999988079071 * estimate.table.gmax));
}

TEST(EstimateVariogram, ShapeModelsKeepTheirFirstFit) {
    const LinePoints points = line(120, [](double x) { return 0.05 * x; });
    VariogramFitState state;
    const VariogramEstimate estimate = estimateVariogram(points.X, points.Y, points.Z, optionsFor(5, 44.0f), state);
    ASSERT_EQ(estimate.status, VariogramStatus::ok);
    EXPECT_EQ(estimate.refit, Refit::none);
    EXPECT_EQ(state.setup.MASK[Slot::kA1], 0);
    EXPECT_EQ(state.setup.MASK[Slot::kC1], 0);
}

class RecordingPlot final : public VariogramPlot {
public:
    void plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX, std::span<const double> H,
                       std::span<const double> G, const FittingVector& P, std::int32_t MODTYP) override {
        ++calls;
        ranges = {XMIN, XMAX, YMIN, YMAX};
        h.assign(H.begin(), H.end());
        g.assign(G.begin(), G.end());
        parameters = P;
        model = MODTYP;
    }
    int calls = 0;
    std::vector<double> ranges, h, g;
    FittingVector parameters;
    std::int32_t model = 0;
};

TEST(EstimateVariogram, ResultsPlotAndFittedColumn) {
    const LinePoints points = line(100, [](double x) { return std::sin(x / 7.0) + 0.4 * std::cos(x * 1.7); });
    RecordingPlot plot;
    VariogramOptions options = optionsFor(1, 40.0f);
    options.dataVariance = 0.7f;
    options.plot = &plot;
    options.model.C2 = 9.0f;  // not a parameter of the model: kept
    VariogramFitState state;
    const VariogramEstimate estimate = estimateVariogram(points.X, points.Y, points.Z, options, state);
    ASSERT_EQ(estimate.status, VariogramStatus::ok);
    const LagTable& table = estimate.table;

    EXPECT_EQ(plot.calls, 1);
    EXPECT_EQ(plot.ranges, (std::vector<double>{0.0, table.dmax, 0.0, double(3.0f * 0.7f)}));
    EXPECT_EQ(plot.h, table.h);
    EXPECT_EQ(plot.g, table.g);
    EXPECT_EQ(plot.parameters.values, estimate.P.values);
    EXPECT_EQ(plot.model, 1);

    EXPECT_EQ(estimate.model.MODTYP, 1);
    EXPECT_EQ(estimate.model.CO, static_cast<float>(estimate.P.C0()));
    EXPECT_EQ(estimate.model.C1, static_cast<float>(estimate.P.C1()));
    EXPECT_EQ(estimate.model.A1, static_cast<float>(estimate.P.A1()));
    EXPECT_EQ(estimate.model.C2, 9.0f);
    ASSERT_EQ(estimate.fitted.size(), table.h.size());
    for (std::size_t k = 0; k < table.h.size(); ++k)
        EXPECT_NEAR(estimate.fitted[k], sphericalModel(estimate.P.C0(), estimate.P.C1(), estimate.P.A1(), table.h[k]),
                    1e-12);
    const double PHI = weightedSumOfSquares(table, estimate.P.C0(), estimate.P.C1(), estimate.P.A1());
    EXPECT_NEAR(estimate.RMSE, std::sqrt(PHI / table.size()), 1e-9);
    EXPECT_EQ(estimate.RMSE32, static_cast<float>(estimate.RMSE));

    // A neighbourhood's estimate fills no fitted column; a second call of the
    // run starts afresh from the table.
    options.local = true;
    options.plot = nullptr;
    const VariogramEstimate local = estimateVariogram(points.X, points.Y, points.Z, options, state);
    ASSERT_EQ(local.status, VariogramStatus::ok);
    EXPECT_EQ(local.P.values, estimate.P.values);
    EXPECT_TRUE(local.fitted.empty());
    EXPECT_EQ(plot.calls, 1);
}

TEST(VariogramFit, RecoversADisturbedExponentialModel) {
    std::vector<double> h, g;
    for (int k = 1; k <= 15; ++k) {
        h.push_back(25.0 * k);
        g.push_back(exponentialModel(0.1, 3.0, 90.0, 25.0 * k) + (k % 3 == 0 ? 0.01 : -0.005));
    }
    const LagTable table = tableFrom(h, g, std::vector<double>(h.size(), 1.0));
    VariogramFitState state;
    initialiseParameters(state, 2, table, kScale);
    fitModel(state, table, 2);
    EXPECT_NEAR(state.setup.P.C0(), 0.1, 0.03);
    EXPECT_NEAR(state.setup.P.C1(), 3.0, 0.03);
    EXPECT_NEAR(state.setup.P.A1(), 90.0, 2.0);
}

TEST(EstimateVariogram, TooFewClassesAndTooManyLagsAreStatuses) {
    const LinePoints points = line(6, [](double x) { return x; });
    VariogramFitState state;
    // Six points one apart: lags 1 to 5 with 5, 4, 3, 2, 1 pairs; 3 lags of
    // width 1.5 put them into classes of 5, 4, 5 and 1 pairs: 3 kept.
    VariogramOptions options = optionsFor(1, 6.0f);
    options.lags.NLAG = 3;
    options.lags.TOLAG = 0.0f;
    const VariogramEstimate few = estimateVariogram(points.X, points.Y, points.Z, options, state);
    EXPECT_EQ(few.status, VariogramStatus::fewerThanFourClasses);
    EXPECT_EQ(few.table.size(), 3);
    EXPECT_EQ(state.setup.NPAR, 0);  // nothing fitted

    options.lags.NLAG = kMaxLagCount + 1;
    EXPECT_EQ(estimateVariogram(points.X, points.Y, points.Z, options, state).status, VariogramStatus::tooManyLags);
}

TEST(EstimateVariogram, MoreClassesThanTheFitterUsuallyHoldsAreFitted) {
    const LinePoints points = line(1300, [](double x) { return std::sin(x / 90.0); });
    VariogramOptions options = optionsFor(1, 1201.0f);
    options.lags = {1200, 1201.0f, 0.0f, 1};
    VariogramFitState state;
    const VariogramEstimate estimate = estimateVariogram(points.X, points.Y, points.Z, options, state);
    ASSERT_EQ(estimate.status, VariogramStatus::ok) << estimate.stopRecord;
    EXPECT_EQ(estimate.table.size(), 1200);
    EXPECT_TRUE(estimate.stopRecord.empty());
}

// The scale the bounds follow, worked by hand: the variance of the values
// with n - 1, the diagonal of the box around the points; 1 where there is
// none (one point, values all equal, points at one place).
TEST(DataScale, VarianceOfTheValuesAndDiagonalOfTheBox) {
    const std::vector<float> x = {0, 3, 3, 0}, y = {0, 0, 4, 4}, z = {1, 2, 3, 6};
    const DataScale scale = kestro::fit::dataScale(x, y, z);
    EXPECT_DOUBLE_EQ(scale.variance, 14.0 / 3.0);  // mean 3: (4 + 1 + 0 + 9) / 3
    EXPECT_DOUBLE_EQ(scale.extent, 5.0);
    const std::vector<double> one = {7};
    EXPECT_EQ(kestro::fit::dataScale(one, one, one).variance, 1.0);
    EXPECT_EQ(kestro::fit::dataScale(one, one, one).extent, 1.0);
    const std::vector<double> equal = {2, 2, 2}, line = {0, 10, 20};
    EXPECT_EQ(kestro::fit::dataScale(line, equal, equal).variance, 1.0);
    EXPECT_EQ(kestro::fit::dataScale(line, equal, equal).extent, 20.0);
    EXPECT_EQ(kestro::fit::dataScale(equal, equal, line).extent, 1.0);
    EXPECT_EQ(kestro::fit::dataScale(equal, equal, line).variance, 100.0);
}

}  // namespace
