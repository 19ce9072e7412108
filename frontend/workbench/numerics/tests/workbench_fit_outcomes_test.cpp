// How a fit ends and what it shows: all parameters fixed, parameters on their
// bounds, an exact start, the iteration limit, the rejection limit, and the
// progress the window repaints at every accepted step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/marquardt_fit.hpp"
#include "frontend/workbench/numerics/tests/fit_test_support.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"

namespace {

using namespace kestro::workbench;

FitSettings settingsFor(const LagTable& table, int rows, int model, FixedFlags fixed = {}) {
    FitSettings settings;
    settings.rows = rows;
    settings.modelNumber = model;
    settings.parameterCount = modelParameterCount(model);
    settings.fixed = fixed;
    ParameterVector sliderMaximum{};
    settings.bounds = initialBounds(settings.parameterCount, model, fit_test::extremesOf(table, rows), sliderMaximum);
    return settings;
}

void expectFittedColumnOf(const LagTable& table, int rows, int model, const ParameterVector& p) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(rows); ++j)
        EXPECT_EQ(table.fitted[j], variogramModel(p, table.h[j], model)) << "row " << j;
}

struct Recorder {
    std::vector<FitStep> steps;
    std::vector<std::string> warnings;
    FitObserver observer() {
        return {[this](const FitStep& s) { steps.push_back(s); },
                [this](const std::string& w) { warnings.push_back(w); }};
    }
};

TEST(FitOutcome, EveryParameterFixedRunsOneIteration) {
    LagTable table = fit_test::simulatedTable(kExponential, {0.3, 2.0, 90, 0, 0}, 25, 10.0, 0.05, 1u);
    // A held value outside its bounds (a negative nugget) is kept as typed.
    const ParameterVector start{-0.2, 1.7, 80, 0, 0};
    ParameterVector p = start;
    Recorder recorder;
    const FitResult r =
        marquardtFit(table, p, settingsFor(table, 25, kExponential, {true, true, true}), recorder.observer());
    EXPECT_EQ(p, start);
    EXPECT_EQ(r.status, FitStatus::Converged);
    EXPECT_EQ(r.warning, "Solution converged");
    EXPECT_EQ(r.iterations, 1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r.rowLabels[i], "Fixed");
    expectFittedColumnOf(table, 25, kExponential, start);
    double sse = 0;
    for (std::size_t j = 0; j < 25; ++j) {
        const double d = table.gamma[j] - (-0.2 + 1.7 * (1 - std::exp(-table.h[j] / 80)));
        sse += d * d;
    }
    EXPECT_NEAR(r.sse, sse, 1e-12 * sse);
    EXPECT_NEAR(r.aic, 25 * std::log(sse) + 6, 1e-9);
    EXPECT_EQ(r.rmseText, formatNumber(std::sqrt(r.sse / 25)));
    EXPECT_EQ(r.aicText, formatNumber(r.aic));
    ASSERT_EQ(recorder.steps.size(), 2u);
    EXPECT_EQ(recorder.steps[1].iteration, 1);
}

TEST(FitOutcome, ANuggetBelowZeroEndsOnTheLowerBound) {
    // Data with a negative nugget: the best bounded fit has C0 = 0, and the
    // independent minimiser on the same box agrees.
    const ParameterVector truth{-0.03, 1.5, 40, 0, 0};
    LagTable table = fit_test::simulatedTable(kExponential, truth, 30, 10.0, 0.003, 11u);
    const FitSettings settings = settingsFor(table, 30, kExponential);
    ParameterVector p{0.3, 1.0, 120, 0, 0};
    const FitResult r = marquardtFit(table, p, settings);
    EXPECT_EQ(r.status, FitStatus::Converged);
    EXPECT_EQ(p[kC0], 0.0);
    EXPECT_EQ(r.rowLabels[kC0], "Min");
    EXPECT_EQ(r.rowLabels[kC1], "");
    const auto reference = fit_test::nelderMead(
        [&](const ParameterVector& q) { return fit_test::weightedSse(table, 30, kExponential, q); },
        {0.0, 1.5, 40, 0, 0}, {0, 1, 2}, settings.bounds);
    EXPECT_EQ(reference.parameters[kC0], 0.0);
    EXPECT_LE(fit_test::weightedSse(table, 30, kExponential, p), reference.value * (1 + 1e-7));
    EXPECT_NEAR(p[kC1], reference.parameters[kC1], 1e-3 * reference.parameters[kC1]);
    EXPECT_NEAR(p[kA1], reference.parameters[kA1], 1e-3 * reference.parameters[kA1]);
}

TEST(FitOutcome, LargeSemivariancesEndOnMaxAtTheIterationLimit) {
    // Semivariances near 12500 from a sill of 12000, the smallest one below
    // 10000: the sill's bound stays 10000, the row says "Max", and the fit
    // settles next to the independent minimiser on the same box. Steps that
    // raise the sum of squares by less than 1e-5 of it are taken, so the
    // nugget, in the thousands, keeps moving by more than the absolute 1e-5
    // that counts as converged: the fit ends at the iteration limit.
    const ParameterVector truth{500, 12000, 150, 0, 0};
    LagTable table = fit_test::simulatedTable(kExponential, truth, 40, 10.0, 0.01, 3u);
    for (std::size_t j = 0; j < 40; ++j) table.w[j] = 1.0;
    const FitSettings settings = settingsFor(table, 40, kExponential);
    ASSERT_LT(fit_test::extremesOf(table, 40).g1, 10000.0);
    ASSERT_EQ(settings.bounds.upper[kC1], 10000.0);
    ParameterVector p{800, 8000, 120, 0, 0};
    Recorder recorder;
    const FitResult r = marquardtFit(table, p, settings, recorder.observer());
    EXPECT_EQ(p[kC1], 10000.0);
    EXPECT_EQ(r.rowLabels[kC1], "Max");
    EXPECT_EQ(r.rowLabels[kC0], "");
    const auto reference = fit_test::nelderMead(
        [&](const ParameterVector& q) { return fit_test::weightedSse(table, 40, kExponential, q); },
        truth, {0, 1, 2}, settings.bounds);
    EXPECT_EQ(reference.parameters[kC1], 10000.0);
    EXPECT_LE(fit_test::weightedSse(table, 40, kExponential, p), reference.value * (1 + 1e-5));
    EXPECT_NEAR(p[kC0], reference.parameters[kC0], 5e-3 * reference.parameters[kC0]);
    EXPECT_NEAR(p[kA1], reference.parameters[kA1], 5e-3 * reference.parameters[kA1]);

    EXPECT_EQ(r.status, FitStatus::IterationLimit);
    EXPECT_EQ(r.warning, "Iteration has reached maximum ");
    EXPECT_EQ(r.iterations, kIterationLimit);
    ASSERT_FALSE(recorder.steps.empty());
    EXPECT_EQ(recorder.steps.back().iteration, kIterationLimit);
    EXPECT_EQ(recorder.steps.back().parameters, p);
    expectFittedColumnOf(table, 40, kExponential, p);
}

TEST(FitOutcome, AnExactStartHasConverged) {
    // The table holds the model's own values: the weighted sum of squares is
    // 0 from the start, nothing is divided by it and no logarithm is taken.
    const ParameterVector start{0.2, 1.0, 50, 0, 0};
    LagTable table;
    for (std::size_t j = 0; j < 20; ++j) {
        table.h[j] = 5.0 * static_cast<double>(j + 1);
        table.gamma[j] = variogramModel(start, table.h[j], kGaussian);
        table.w[j] = 1.0;
    }
    ParameterVector p = start;
    Recorder recorder;
    const FitResult r = marquardtFit(table, p, settingsFor(table, 20, kGaussian), recorder.observer());
    EXPECT_EQ(r.status, FitStatus::Converged);
    EXPECT_EQ(r.iterations, 0);
    EXPECT_EQ(p, start);
    EXPECT_EQ(r.sse, 0.0);
    EXPECT_EQ(r.aic, 0.0);
    EXPECT_EQ(r.aicText, "0");
    EXPECT_EQ(r.rmseText, "0");
    EXPECT_TRUE(recorder.warnings.empty());
    ASSERT_EQ(recorder.steps.size(), 1u);
    EXPECT_EQ(recorder.steps[0].rmseText, "0");
}

TEST(FitOutcome, ATableWithoutRowsChangesNothing) {
    LagTable table;
    const ParameterVector start{0.2, 1.0, 50, 0, 0};
    ParameterVector p = start;
    FitSettings settings;
    settings.modelNumber = kSpherical;
    settings.parameterCount = 3;
    settings.bounds.upper = {10, 10, 100, 0, 0};
    const FitResult r = marquardtFit(table, p, settings);
    EXPECT_EQ(r.status, FitStatus::Converged);
    EXPECT_EQ(p, start);
    EXPECT_EQ(r.rmse, 0.0);
    EXPECT_EQ(r.aic, 0.0);
}

TEST(FitOutcome, TheRejectionLimitKeepsTheLastAcceptedParameters) {
    // Semivariances whose squares overflow: no trial can be compared, each is
    // rejected, and the fit ends on the 51st rejection with the start values
    // (not the rejected trial), their fitted column and their statistics.
    LagTable table = fit_test::simulatedTable(kExponential, {0.3, 2.0, 90, 0, 0}, 20, 10.0, 0.0, 1u);
    for (std::size_t j = 0; j < 20; ++j) table.w[j] = 1.0;
    table.gamma[7] = 1e160;
    const ParameterVector start{0.3, 2.0, 90, 0, 0};
    ParameterVector p = start;
    Recorder recorder;
    const FitResult r = marquardtFit(table, p, settingsFor(table, 20, kExponential), recorder.observer());
    EXPECT_EQ(r.status, FitStatus::RejectionLimit);
    EXPECT_EQ(r.warning, "SSE not decreased after 50 function evaluations");
    EXPECT_EQ(r.iterations, 0);
    EXPECT_EQ(p, start);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r.rowLabels[i], "");
    expectFittedColumnOf(table, 20, kExponential, start);
    EXPECT_EQ(recorder.warnings, std::vector<std::string>{"Overflow"});
    EXPECT_EQ(r.rmseText, "Infinity");
}

// The fit is the run that keeps a parameter on its bound in the step's
// system, bit for bit, unless that run ends with a free parameter on a bound;
// then the run that holds such a parameter there is tried from the same start
// and kept when its weighted sum of squares is lower. Lag tables h = 1, 2,
// ..., unity weights, bounds from initialBounds.
TEST(FitOutcome, NeverWorseThanTheRunWithBoundsInTheSystem) {
    struct Case {
        const char* what;
        int model;
        std::vector<double> gamma;
        ParameterVector start;
        // Weighted sum of squares where the run with bounds in the system
        // stops, and whether it stops on a bound.
        double systemRunSse;
        bool systemRunOnABound;
    };
    const std::vector<Case> cases = {
        // Its best fit passes exactly through the first two lags and through
        // the mean of the other six: C0 = 0.076, C1 = 0.928333, A1 = 2.746552,
        // and the sum of squares is that of those six about their mean. A
        // run that holds A1 walks it to its upper bound 10000 instead and
        // stops at about 68 times that.
        {"linear with sill", kLinearWithSill, {.414, .752, 1.015, .996, 1.013, .965, 1.017, 1.020},
         {0.1, 0.9, 15, 0, 0}, 0.0022113, false},
        // The run with the bounds in the system stops on a bound at 0.4687;
        // the bounded minimum is 0.0413.
        {"spherical", kSpherical,
         {.054, .204, .386, .605, .778, .890, .922, .917, .983, 1.030, .997, .958, 1.007},
         {0.05, 1.3, 8, 0, 0}, 0.4687, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = static_cast<int>(c.gamma.size());
        LagTable table;
        for (std::size_t j = 0; j < c.gamma.size(); ++j) {
            table.h[j] = static_cast<double>(j + 1);
            table.gamma[j] = c.gamma[j];
            table.w[j] = 1.0;
        }
        const FitSettings settings = settingsFor(table, rows, c.model);
        std::vector<std::size_t> freeSlots{0, 1, 2};

        LagTable systemTable = table;
        ParameterVector systemP = c.start;
        const FitResult systemRun = marquardtRun(systemTable, systemP, settings, BoundHandling::InTheSystem);
        EXPECT_NEAR(systemRun.weightedSse, c.systemRunSse, 5e-5);
        bool onABound = false;
        for (std::size_t i : freeSlots)
            onABound = onABound || systemP[i] <= settings.bounds.lower[i] || systemP[i] >= settings.bounds.upper[i];
        EXPECT_EQ(onABound, c.systemRunOnABound);

        LagTable heldTable = table;
        ParameterVector heldP = c.start;
        const FitResult heldRun = marquardtRun(heldTable, heldP, settings, BoundHandling::Held);

        ParameterVector p = c.start;
        const FitResult kept = marquardtFit(table, p, settings);
        const bool heldKept = onABound && heldRun.weightedSse < systemRun.weightedSse;
        const FitResult& expected = heldKept ? heldRun : systemRun;
        const ParameterVector& expectedP = heldKept ? heldP : systemP;
        EXPECT_EQ(heldKept, c.systemRunOnABound);
        // The kept run whole: parameters, fitted column, status, count, rows.
        EXPECT_EQ(p, expectedP);
        EXPECT_EQ(table.fitted, heldKept ? heldTable.fitted : systemTable.fitted);
        EXPECT_EQ(kept.status, expected.status);
        EXPECT_EQ(kept.warning, expected.warning);
        EXPECT_EQ(kept.iterations, expected.iterations);
        EXPECT_EQ(kept.rowLabels, expected.rowLabels);
        EXPECT_EQ(kept.weightedSse, expected.weightedSse);
        EXPECT_EQ(kept.sse, expected.sse);

        // And it is the bounded minimum, as the independent minimiser finds it.
        const auto reference = fit_test::nelderMead(
            [&](const ParameterVector& q) { return fit_test::weightedSse(table, rows, c.model, q); },
            c.start, freeSlots, settings.bounds);
        EXPECT_LE(kept.weightedSse, reference.value * (1 + 1e-6));
        EXPECT_NEAR(kept.weightedSse, reference.value, 1e-6);
    }
}

// The linear-with-sill table's minimum worked by hand.
TEST(FitOutcome, TheLinearWithSillTableFitsThroughItsFirstTwoLagsAndItsMean) {
    const std::vector<double> gamma{.414, .752, 1.015, .996, 1.013, .965, 1.017, 1.020};
    LagTable table;
    for (std::size_t j = 0; j < gamma.size(); ++j) {
        table.h[j] = static_cast<double>(j + 1);
        table.gamma[j] = gamma[j];
        table.w[j] = 1.0;
    }
    const double sill = (1.015 + .996 + 1.013 + .965 + 1.017 + 1.020) / 6;
    const double slope = .752 - .414;
    const double C0 = .414 - slope, A1 = (sill - C0) / slope;
    double sse = 0;
    for (std::size_t j = 2; j < gamma.size(); ++j) sse += (gamma[j] - sill) * (gamma[j] - sill);
    ParameterVector p{0.1, 0.9, 15, 0, 0};
    const FitResult r = marquardtFit(table, p, settingsFor(table, 8, kLinearWithSill));
    EXPECT_EQ(r.status, FitStatus::Converged);
    EXPECT_NEAR(p[kC0], C0, 1e-4);
    EXPECT_NEAR(p[kC1], sill - C0, 1e-4);
    EXPECT_NEAR(p[kA1], A1, 1e-3);
    EXPECT_NEAR(r.sse, sse, 1e-7);
}

TEST(FitOutcome, ProgressAtEveryAcceptedStep) {
    LagTable table = fit_test::simulatedTable(kGaussian, {0.1, 1.2, 120, 0, 0}, 30, 10.0, 0.01, 8u);
    ParameterVector p{0.3, 2.0, 80, 0, 0};
    Recorder recorder;
    const FitResult r = marquardtFit(table, p, settingsFor(table, 30, kGaussian), recorder.observer());
    ASSERT_EQ(r.status, FitStatus::Converged);
    ASSERT_EQ(recorder.steps.size(), static_cast<std::size_t>(r.iterations) + 1);
    // The start: its RMSE in the plain conversion, the rows' boxes untouched.
    const FitStep& start = recorder.steps.front();
    EXPECT_EQ(start.iteration, 0);
    EXPECT_EQ(start.iterationText, "0");
    EXPECT_EQ(start.rmseText, kestro::frontend::bareNumberText(start.rmse));
    EXPECT_TRUE(start.parameterTexts.empty());
    for (std::size_t k = 1; k < recorder.steps.size(); ++k) {
        const FitStep& step = recorder.steps[k];
        EXPECT_EQ(step.iteration, static_cast<int>(k));
        EXPECT_EQ(step.iterationText, std::to_string(k));
        EXPECT_EQ(step.rmseText, formatNumber(step.rmse));
        ASSERT_EQ(step.parameterTexts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(step.parameterTexts[i], formatNumber(step.parameters[i]));
    }
    EXPECT_EQ(recorder.steps.back().parameters, p);
    EXPECT_LT(recorder.steps.back().rmse, start.rmse);
}

}  // namespace
