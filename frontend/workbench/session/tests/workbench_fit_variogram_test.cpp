// The `fitButton`'s fit over the window's rows: the model and fixed flags
// from the rows, the weights of the scheme the list shows, progress in the
// boxes, and the result in the rows, statuses, statistics, plot and sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/numerics/fit_bounds.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/marquardt_fit.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/testing/fit_module_setup.hpp"

namespace {

using namespace kestro::workbench;

class FitVariogram : public ::testing::Test, protected kestro::workbench::testing::FitModuleSetup {
protected:
    // Twelve classes of a spherical model C0 0.2, C1 1.5, A1 60, as a table
    // already computed and loaded.
    FitVariogram() {
        data.rows = 12;
        for (std::size_t i = 0; i < 12; ++i) {
            const double h = 8.0 * (i + 1), t = std::min(h / 60.0, 1.0);
            data.table.h[i] = h;
            data.table.gamma[i] = 0.2 + 1.5 * (1.5 * t - 0.5 * t * t * t);
            data.table.pairs[i] = 50.0 + 10.0 * i;
            data.table.sd[i] = 0.1;
        }
        data.extremes = {8, 96, 0.2 + 1.5 * (1.5 * 8 / 60. - 0.5 * std::pow(8 / 60., 3)), 1.7};
        data.computed = data.loaded = true;
        shared.lagCount = 30;  // the main window's; the rows read count
        controls.model = 0;
        controls.weighting = 1;
        controls.value = {"0.5", "1", "40", "", ""};
        data.sliderMaximum = {1.7, 1.7, 192, 0, 0};
    }

};

TEST_F(FitVariogram, RecoversTheModelAndShowsTheResult) {
    fit.fitVariogram();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.pairstatRuns, 0);
    EXPECT_EQ(controls.warning, "Solution converged");
    EXPECT_NEAR(data.p[0], 0.2, 1e-4);
    EXPECT_NEAR(data.p[1], 1.5, 1e-4);
    EXPECT_NEAR(data.p[2], 60.0, 1e-2);
    EXPECT_EQ(shared.modelNumber, 1);
    EXPECT_EQ(shared.parameterCount, 3);
    EXPECT_EQ(shared.weightType, 1);
    EXPECT_DOUBLE_EQ(data.table.w[3], std::sqrt(80.0));
    EXPECT_EQ(controls.status, (std::array<std::string, 5>{"", "", "", "", ""}));
    EXPECT_EQ(controls.value[1], "1.500");
    EXPECT_NE(controls.iteration, "");
    EXPECT_NE(controls.iteration, "0");
    // An all but exact fit: a tiny RMSE in the short exponent form.
    EXPECT_TRUE(controls.rmse == "0" || controls.rmse.find("E-") != std::string::npos) << controls.rmse;
    EXPECT_EQ(data.parameterSet, (std::array<bool, 5>{true, true, true, false, false}));
    // Slider maxima from the bounds' set-up: g2, h2; positions from 0.
    EXPECT_EQ(controls.slider[0], static_cast<int>(std::floor(1000 * data.p[0] / 1.7)));
    EXPECT_EQ(controls.slider[2], static_cast<int>(std::floor(1000 * data.p[2] / 96.0)));
    ASSERT_TRUE(controls.plot);
    EXPECT_NEAR(controls.plot->curve.back().y, 1.7, 1e-3);
}

TEST_F(FitVariogram, FixedRowsKeepTheirValueAndAreMarked) {
    controls.fixed[2] = true;
    controls.value[2] = "60";
    fit.fitVariogram();
    EXPECT_EQ(data.p[2], 60.0);
    EXPECT_EQ(controls.status[2], "Fixed");
    EXPECT_NEAR(data.p[1], 1.5, 1e-4);
}

TEST_F(FitVariogram, AFitWithoutAnAcceptedStepShowsTheValuesItKeeps) {
    // A semivariance whose square overflows: every trial is rejected. The
    // start values typed below their bounds are the ones kept and handed
    // back: the rows show them, not what was typed.
    data.table.gamma[5] = 1e160;
    controls.value = {"-1", "1", "0.1", "", ""};
    fit.fitVariogram();
    EXPECT_EQ(controls.warning, "SSE not decreased after 50 function evaluations");
    EXPECT_EQ(data.p[0], 0.0);
    EXPECT_EQ(data.p[2], 8.0 / 40);
    EXPECT_EQ(controls.value[0], "0");
    EXPECT_EQ(controls.value[1], "1.000");
    EXPECT_EQ(controls.value[2], "0.2000");
}

TEST_F(FitVariogram, AfterASecondRunTheRowsAndCountAreThoseOfTheRunKept) {
    // A linear-with-sill table where the first run ends with C0 on its lower
    // bound: the second run, holding it there, ends worse, so the first run
    // is kept, and the window shows its parameters and its iteration count,
    // not those of the second run it showed last while fitting.
    const std::vector<double> gamma{0.2508, 0.4786, 0.7409, 0.9835, 1.1916, 1.1758,
                                    1.1736, 1.1634, 1.1975, 1.1822, 1.1713, 1.1506};
    data.rows = 12;
    for (std::size_t i = 0; i < gamma.size(); ++i) {
        data.table.h[i] = static_cast<double>(i + 1);
        data.table.gamma[i] = gamma[i];
    }
    data.extremes = {1, 12, 0.2508, 1.1975};
    controls.model = 3;
    controls.weighting = 0;
    controls.value = {"0.122", "1.841", "23", "", ""};

    FitSettings settings;
    settings.rows = 12;
    settings.modelNumber = kLinearWithSill;
    settings.parameterCount = 3;
    ParameterVector sliderMaximum{};
    settings.bounds = initialBounds(3, kLinearWithSill, data.extremes, sliderMaximum);
    LagTable firstTable = data.table, secondTable = data.table;
    for (std::size_t i = 0; i < gamma.size(); ++i) firstTable.w[i] = secondTable.w[i] = 1.0;
    ParameterVector first{0.122, 1.841, 23, 0, 0}, second = first;
    const FitResult firstRun = marquardtRun(firstTable, first, settings, BoundHandling::InTheSystem);
    const FitResult secondRun = marquardtRun(secondTable, second, settings, BoundHandling::Held);
    ASSERT_EQ(first[0], 0.0);
    ASSERT_GT(secondRun.weightedSse, firstRun.weightedSse);
    ASSERT_NE(secondRun.iterations, firstRun.iterations);

    fit.fitVariogram();
    EXPECT_EQ(data.p, first);
    EXPECT_EQ(controls.iteration, std::to_string(firstRun.iterations));
    EXPECT_EQ(controls.value[2], formatNumber(first[2]));
    EXPECT_EQ(controls.status[0], "Min");
    EXPECT_EQ(controls.rmse, firstRun.rmseText);
    EXPECT_EQ(controls.warning, firstRun.warning);
}

}  // namespace
