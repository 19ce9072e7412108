// The sliders both ways: a position gives a value that the row shows and the
// model takes at once, and an edited range moves the slider to the value.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/slider_arithmetic.hpp"
#include "frontend/workbench/testing/fit_module_setup.hpp"

namespace {

using namespace kestro::workbench;

// Checks the conversion between slider positions 0 to 1000 and parameter values, first as plain
// arithmetic and then through the fit module. In the module tests a moved slider sets the
// parameter, the row's text, the plot and the statistics, whereas an edited range moves just the
// slider. The expected statistics come from a separate calculation in the fixture, so the module
// is not checked against its own sums.
TEST(SliderArithmetic, PositionsAndValuesBothWays) {
    EXPECT_EQ(sliderValue(0, 10, 500), 5.0);
    EXPECT_EQ(sliderValue(0, 10, 1000), 10.0);
    EXPECT_EQ(sliderValue(0, 10, 0), 0.0);
    EXPECT_EQ(sliderValue(2, 4, 250), 2.5);
    EXPECT_EQ(sliderPosition(3, 2, 4), 500);
    // 0.5 / 1.5 of the way is 333.3, and positions are rounded down.
    EXPECT_EQ(sliderPosition(3, 2.5, 4), 333);
    EXPECT_EQ(sliderPosition(4, 2, 4), 1000);
    EXPECT_EQ(sliderPosition(2, 2, 4), 0);
    EXPECT_EQ(sliderPosition(3, 4, 4), std::nullopt);  // no range
    EXPECT_EQ(sliderPosition(3, 5, 4), std::nullopt);
    EXPECT_EQ(sliderPosition(1.9, 2, 4), std::nullopt);  // below the slider
    EXPECT_EQ(sliderPosition(4.01, 2, 4), std::nullopt);
    // The small addition keeps a value that rounding left just under its position from dropping to
    // the one below. Steps of 37 end at 999, so the addition never pushes a value past the
    // maximum, where there would be no position.
    for (int position = 0; position <= 1000; position += 37)
        EXPECT_EQ(sliderPosition(sliderValue(-3, 5, position) + 1e-9, -3, 5), position);
}

class Sliders : public ::testing::Test, protected kestro::workbench::testing::FitModuleSetup {
protected:
    Sliders() {
        // Three rows of an exponential model against 0.2, 0.5, 0.9 at 1, 3, 9.
        shared.modelNumber = 2;
        shared.parameterCount = 3;
        data.rows = 3;
        const double h[] = {1, 3, 9}, gamma[] = {0.2, 0.5, 0.9};
        for (std::size_t i = 0; i < 3; ++i) {
            data.table.h[i] = h[i];
            data.table.gamma[i] = gamma[i];
            data.table.w[i] = 100.0;  // the statistics shown ignore weights
        }
        data.extremes = {1, 9, 0.2, 0.9};
        data.p = {0.0, 1.0, 4.0, 0, 0};
        controls.value = {"0", "1.000", "4.000", "", ""};
        // With this range position 500 stands for 0 + 10 * 500 / 1000 = 5.
        controls.minimum[1] = "0";
        controls.maximum[1] = "10";
    }

    // Unweighted RMSE of the fixture's three rows, with the exponential model written out: C0 + C1
    // (1 - exp(-h / A1)). It holds for model 2 alone, and p[2] must not be 0.
    double rmseFor(const ParameterVector& p) const {
        double sse = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const double r = data.table.gamma[i] - (p[0] + p[1] * (1 - std::exp(-data.table.h[i] / p[2])));
            sse += r * r;
        }
        return std::sqrt(sse / 3);
    }

};

TEST_F(Sliders, MovingASliderSetsTheParameterRedrawsAndShowsUnweightedStatistics) {
    fit.sliderMoved(1, 500);
    EXPECT_EQ(data.p[1], 5.0);
    EXPECT_EQ(controls.value[1], "5.000");
    EXPECT_TRUE(data.parameterSet[1]);
    EXPECT_EQ(controls.plots, 1);
    ASSERT_TRUE(controls.plot);
    EXPECT_NEAR(controls.plot->curve[10].y, 5.0 * (1 - std::exp(-controls.plot->curve[10].x / 4.0)), 1e-12);
    const double rmse = rmseFor(data.p);
    char expected[32];
    // The number of decimals shown depends on the size of the value, so the range is asserted
    // before "%.3f" is relied on. Here the RMSE is about 2.460.
    ASSERT_TRUE(rmse > 0.9 && rmse <= 9) << rmse;  // three decimals
    std::snprintf(expected, sizeof expected, "%.3f", rmse);
    EXPECT_EQ(controls.rmse, expected);
    EXPECT_EQ(data.table.fitted[2], variogramModel(data.p, 9, 2));

    fit.sliderMoved(1, 1000);
    EXPECT_EQ(data.p[1], 10.0);
    fit.sliderMoved(1, 0);
    EXPECT_EQ(data.p[1], 0.0);
    EXPECT_EQ(controls.value[1], "0");
}

TEST_F(Sliders, AnExactModelShowsRmseAndAicZero) {
    // The same curve that the slider move produces: C0 0.25 from position 250 of 0..1, C1 0.5, and
    // A1 4 from the fixture. The sum of squares is then zero, whose logarithm in the AIC has no
    // finite value, yet both texts must read "0".
    for (std::size_t i = 0; i < 3; ++i) data.table.gamma[i] = 0.25 + 0.5 * (1 - std::exp(-data.table.h[i] / 4.0));
    controls.minimum[0] = "0";
    controls.maximum[0] = "1";
    controls.value[1] = "0.5";
    data.p[1] = 0.5;
    fit.sliderMoved(0, 250);
    EXPECT_EQ(controls.rmse, "0");
    EXPECT_EQ(controls.aic, "0");
}

TEST_F(Sliders, EditedRangesMoveTheSliderToTheRowsValue) {
    controls.value[2] = "3";
    data.sliderMinimum[2] = 2;
    data.sliderMaximum[2] = 8;
    controls.maximum[2] = "4";
    fit.setParameterMaximum(2);
    // The new maximum of 4 is in use: (3 - 2) / (4 - 2) gives 500, where the old maximum of 8
    // would give 166.
    EXPECT_EQ(controls.slider[2], 500);
    controls.minimum[2] = "2.5";
    fit.setParameterMinimum(2);
    EXPECT_EQ(controls.slider[2], 333);
    EXPECT_EQ(data.sliderMinimum[2], 2.5);
    EXPECT_EQ(data.sliderMaximum[2], 4.0);
    // The row's text says 3, but editing a range does not take it over into the parameter.
    EXPECT_EQ(data.p[2], 4.0);  // the parameter itself stays
    EXPECT_EQ(controls.plots, 0);

    // No range, or a value outside it: the slider stays where it is.
    for (const char* maximum : {"0", "abc", "2.5", "1"}) {
        // The minimum is still 2.5, so a maximum of 2.5 leaves an empty range, and 0 or 1 a
        // reversed one.
        controls.maximum[2] = maximum;
        fit.setParameterMaximum(2);
        EXPECT_EQ(controls.slider[2], 333) << maximum;
    }
    // A good range again, so that the value below it is the one reason left for the slider to
    // stay.
    controls.maximum[2] = "4";
    controls.value[2] = "2";  // below the minimum
    fit.setParameterMaximum(2);
    EXPECT_EQ(controls.slider[2], 333);
}

// Unlike a slider move, this takes the model and every parameter from the rows, and puts the sum
// of squares in the box that otherwise shows the RMSE.
TEST_F(Sliders, RecomputeStatsReadsTheRowsAndShowsTheSumOfSquares) {
    controls.model = 1;
    controls.value = {"0.1", "0.8", "3", "", ""};
    fit.recomputeStatistics();
    EXPECT_EQ(data.p[1], 0.8);
    const double rmse = rmseFor({0.1, 0.8, 3, 0, 0});
    // Undoes the mean and the root of rmseFor. The sum is about 0.02883.
    const double sse = 3 * rmse * rmse;
    char expected[32];
    ASSERT_TRUE(sse > 0.009 && sse <= 0.09) << sse;  // five decimals
    std::snprintf(expected, sizeof expected, "%.5f", sse);
    EXPECT_EQ(controls.rmse, expected);
    EXPECT_EQ(controls.plots, 1);
}

}  // namespace
