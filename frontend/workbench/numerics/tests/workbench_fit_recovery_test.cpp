// Fits of lag tables simulated from known models, checked against the
// independent minimiser of the test support: every parameter free, some
// fixed, and more rows than a small derivative matrix would hold.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/workbench/numerics/marquardt_fit.hpp"
#include "frontend/workbench/numerics/tests/fit_test_support.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"

namespace {

using namespace kestro::workbench;

struct RecoveryCase {
    int model;
    ParameterVector truth;
    ParameterVector start;
};

// Sills near 1 to 3 and ranges of tens to hundreds, on 40 lags 10 apart.
const std::vector<RecoveryCase> kCases{
    {kSpherical, {0.2, 1.5, 180, 0, 0}, {0.5, 1.0, 100, 0, 0}},
    {kExponential, {0.3, 2.0, 90, 0, 0}, {0.1, 1.0, 200, 0, 0}},
    {kGaussian, {0.1, 1.2, 120, 0, 0}, {0.3, 2.0, 80, 0, 0}},
    {kLinearWithSill, {0.25, 1.0, 230, 0, 0}, {0.5, 1.5, 150, 0, 0}},
    {kStable, {0.2, 1.8, 110, 1.4, 0}, {0.4, 1.0, 60, 1.0, 0}},
    {kGeneralisedCauchy, {0.1, 2.5, 70, 0.8, 0}, {0.3, 1.5, 120, 1.2, 0}},
    {kMatern, {0.15, 1.6, 45, 1.2, 0}, {0.4, 1.0, 80, 0.6, 0}},
    {kDoubleSpherical, {0.1, 0.8, 60, 1.0, 300, }, {0.2, 0.5, 40, 1.5, 250}},
    {kDoubleExponential, {0.05, 0.7, 20, 1.2, 200}, {0.2, 1.0, 40, 0.8, 300}},
};

// Test names and messages show the model code, not the case's bytes.
void PrintTo(const RecoveryCase& c, std::ostream* out) {
    *out << "model " << c.model;
}

struct Outcome {
    FitResult result;
    ParameterVector fitted;
    fit_test::Minimum reference;
};

Outcome fitAndReference(const RecoveryCase& c, LagTable& table, int rows, const FixedFlags& fixed) {
    FitSettings settings;
    settings.rows = rows;
    settings.modelNumber = c.model;
    settings.parameterCount = modelParameterCount(c.model);
    settings.fixed = fixed;
    ParameterVector sliderMaximum{};
    settings.bounds = initialBounds(settings.parameterCount, c.model, fit_test::extremesOf(table, rows), sliderMaximum);

    std::vector<std::size_t> freeSlots;
    for (std::size_t i = 0; i < static_cast<std::size_t>(settings.parameterCount); ++i)
        if (!fixed[i]) freeSlots.push_back(i);
    // The reference starts from the truth, the fit from the case's start.
    ParameterVector referenceStart = c.truth;
    for (std::size_t i = 0; i < kMaxParameters; ++i)
        if (fixed[i]) referenceStart[i] = c.start[i];
    const fit_test::Minimum reference = fit_test::nelderMead(
        [&](const ParameterVector& p) { return fit_test::weightedSse(table, rows, c.model, p); },
        referenceStart, freeSlots, settings.bounds);

    ParameterVector p = c.start;
    const FitResult result = marquardtFit(table, p, settings);
    return {result, p, reference};
}

void expectSameMinimum(const Outcome& o, const RecoveryCase& c, const LagTable& table, int rows) {
    const double fitSse = fit_test::weightedSse(table, rows, c.model, o.fitted);
    // Both reach the same sum of squares and the same parameters.
    EXPECT_LE(fitSse, o.reference.value * (1 + 1e-7)) << "model " << c.model;
    for (std::size_t i = 0; i < static_cast<std::size_t>(modelParameterCount(c.model)); ++i) {
        EXPECT_NEAR(o.fitted[i], o.reference.parameters[i], 1e-3 * std::fabs(o.reference.parameters[i]) + 1e-5)
            << "model " << c.model << " parameter " << i;
    }
}

// One test per model, so that the slower reference searches run side by side.
class FitRecoveryByModel : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(FitRecoveryByModel, EveryParameterFree) {
    const RecoveryCase& c = GetParam();
    LagTable table = fit_test::simulatedTable(c.model, c.truth, 40, 10.0, 0.005, 17u + static_cast<unsigned>(c.model));
    const Outcome o = fitAndReference(c, table, 40, FixedFlags{});
    EXPECT_EQ(o.result.status, FitStatus::Converged) << "model " << c.model;
    EXPECT_EQ(o.result.warning, "Solution converged");
    expectSameMinimum(o, c, table, 40);
    // With 0.5% noise the model is recovered to within a few per cent.
    for (std::size_t i = 0; i < static_cast<std::size_t>(modelParameterCount(c.model)); ++i) {
        const double tolerance = i == kC0 ? 0.05 : 0.1 * std::fabs(c.truth[i]);
        EXPECT_NEAR(o.fitted[i], c.truth[i], tolerance) << "model " << c.model << " parameter " << i;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(modelParameterCount(c.model)); ++i)
        EXPECT_EQ(o.result.rowLabels[i], "") << "model " << c.model;
}

TEST_P(FitRecoveryByModel, FixedParametersKeepTheirValues) {
    const RecoveryCase& c = GetParam();
    LagTable table = fit_test::simulatedTable(c.model, c.truth, 40, 10.0, 0.02, 5u + static_cast<unsigned>(c.model));
    // Hold the nugget at a value off the truth, and for the models with
    // four or five parameters the last one too.
    RecoveryCase held = c;
    held.start[kC0] = c.truth[kC0] * 1.1;
    FixedFlags fixed{};
    fixed[kC0] = true;
    const int count = modelParameterCount(c.model);
    if (count > 3) {
        fixed[static_cast<std::size_t>(count - 1)] = true;
        held.start[static_cast<std::size_t>(count - 1)] = c.truth[static_cast<std::size_t>(count - 1)] * 0.95;
    }
    const Outcome o = fitAndReference(held, table, 40, fixed);
    for (std::size_t i = 0; i < kMaxParameters; ++i) {
        if (fixed[i]) {
            EXPECT_EQ(o.fitted[i], held.start[i]) << "model " << c.model;
            EXPECT_EQ(o.result.rowLabels[i], "Fixed");
        }
    }
    EXPECT_EQ(o.result.status, FitStatus::Converged) << "model " << c.model;
    expectSameMinimum(o, held, table, 40);
}

INSTANTIATE_TEST_SUITE_P(AllModels, FitRecoveryByModel, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Model" + std::to_string(info.param.model); });

TEST(FitRecovery, EveryRowOfALongTableCounts) {
    // 500 rows; past row 400 a second structure rises, so a fit that dropped
    // those rows from its derivatives would settle elsewhere.
    const RecoveryCase c{kDoubleExponential, {0.05, 0.6, 15, 2.0, 900}, {0.1, 0.5, 30, 1.0, 500}};
    LagTable table = fit_test::simulatedTable(c.model, c.truth, 500, 2.0, 0.01, 99u);
    const Outcome o = fitAndReference(c, table, 500, FixedFlags{});
    EXPECT_NE(o.result.status, FitStatus::RejectionLimit);
    expectSameMinimum(o, c, table, 500);
}

TEST(FitRecovery, FittedColumnAndStatisticsBelongToThePublishedParameters) {
    const RecoveryCase& c = kCases[1];
    LagTable table = fit_test::simulatedTable(c.model, c.truth, 30, 10.0, 0.03, 3u);
    const Outcome o = fitAndReference(c, table, 30, FixedFlags{});
    double sse = 0;
    for (std::size_t j = 0; j < 30; ++j) {
        EXPECT_EQ(table.fitted[j], variogramModel(o.fitted, table.h[j], c.model));
        sse += (table.gamma[j] - table.fitted[j]) * (table.gamma[j] - table.fitted[j]);
    }
    EXPECT_DOUBLE_EQ(o.result.sse, sse);
    EXPECT_DOUBLE_EQ(o.result.rmse, std::sqrt(sse / 30));
    EXPECT_DOUBLE_EQ(o.result.aic, 30 * std::log(sse) + 2 * 3);
}

}  // namespace
