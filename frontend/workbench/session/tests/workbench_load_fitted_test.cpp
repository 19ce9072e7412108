// Loading a model's fitted block into the rows, the statistics and the plot;
// taking the model back from the rows; and what a missing or damaged file
// leaves alone.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/testing/workbench_session_files.hpp"
#include "frontend/workbench/testing/fit_module_setup.hpp"

namespace {

using namespace kestro::workbench;

class LoadFitted : public ::testing::Test, protected kestro::workbench::testing::FitModuleSetup {
protected:
    LoadFitted() {
        folder.write("variofitted", kestro::workbench::testing::nineFittedBlocks());
        // The extremes of the table "variogram" held: h2 40, g2 2.
        data.extremes = {10.0, 40.0, 0.5, 2.0};
        data.fewestPairs = 12;
        data.mostPairs = 100;
    }

};

// Rows 0.5, 1.0, 1.5, 2.0 against 0.6, 1.0, 1.3, 2.0: S = 0.01 + 0.04 = 0.05
// over 4 rows, so RMSE = sqrt(0.0125) = 0.11180 and, with three parameters,
// AIC = 4 ln 0.05 + 6 = -5.98293.
TEST_F(LoadFitted, RowsStatisticsAndSlidersOfTheExponentialBlock) {
    controls.model = 1;
    controls.status = {"Max", "Min", "Fixed", "x", "y"};
    controls.fixed[2] = true;
    EXPECT_TRUE(fit.loadFitted());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(shared.modelNumber, 2);
    EXPECT_EQ(shared.parameterCount, 3);
    EXPECT_EQ(shared.lagCount, 4);
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(controls.rmse, "0.1118");
    EXPECT_EQ(controls.aic, "-5.983");
    EXPECT_EQ(controls.iteration, "");
    EXPECT_EQ(controls.value[0], "0.1000");
    EXPECT_EQ(controls.value[1], "1.900");
    EXPECT_EQ(controls.value[2], "15.00");
    EXPECT_EQ(controls.status, (std::array<std::string, 5>{"", "", "", "", ""}));
    EXPECT_EQ(data.fixed, (FixedFlags{false, false, true, false, false}));
    // Slider ranges 0..g2, 0..g2, 0..2 h2; positions 1000 p / max, rounded down.
    EXPECT_EQ(controls.minimum[0], "0");
    EXPECT_EQ(controls.maximum[0], "2.000");
    EXPECT_EQ(controls.maximum[2], "80.00");
    EXPECT_EQ(controls.slider[0], 50);
    EXPECT_EQ(controls.slider[1], 950);
    EXPECT_EQ(controls.slider[2], 187);
    // The block's table replaces h, gamma, fitted and w.
    EXPECT_EQ(data.table.fitted[2], 1.3);
    EXPECT_EQ(data.table.w[0], 7.0);
    ASSERT_TRUE(controls.plot);
    EXPECT_EQ(controls.plot->discs.size(), 4u);
    EXPECT_EQ(controls.plot->curve.front().y, 0.1);  // the nugget at distance 0
    EXPECT_EQ(data.parameterSet, (std::array<bool, 5>{true, true, true, false, false}));
}

TEST_F(LoadFitted, EachModelTakesItsBlockWithItsParametersAndSliderRanges) {
    struct Case {
        int position;
        int count;
        std::vector<std::string> maxima;
    };
    const Case cases[] = {
        {0, 3, {"2.000", "2.000", "80.00"}},
        {4, 4, {"2.000", "2.000", "80.00", "2.000"}},
        {6, 4, {"2.000", "2.000", "80.00", "2.000"}},
        {8, 5, {"2.000", "2.000", "80.00", "3.000", "160.0"}},  // 1.5 g2 and 4 h2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        controls.model = c.position;
        ASSERT_TRUE(fit.loadFitted());
        EXPECT_EQ(shared.modelNumber, c.position + 1);
        EXPECT_EQ(shared.parameterCount, c.count);
        for (std::size_t j = 0; j < c.maxima.size(); ++j) EXPECT_EQ(controls.maximum[j], c.maxima[j]) << j;
        EXPECT_EQ(controls.value[static_cast<std::size_t>(c.count - 1)], c.count == 4 ? "1.500" : c.count == 5 ? "35.00" : "15.00");
    }
    // The fifth parameter of model 9: 35 of 160.
    EXPECT_EQ(controls.slider[4], 218);
}

TEST_F(LoadFitted, AnExactBlockHasRmseAndAicZero) {
    std::string exact = kestro::workbench::testing::fittedBlock(1);
    exact.replace(exact.find("0.60000"), 7, "0.50000");
    exact.replace(exact.find("1.3000 "), 7, "1.5000 ");
    folder.write("variofitted", exact);
    controls.model = 0;
    ASSERT_TRUE(fit.loadFitted());
    EXPECT_EQ(controls.rmse, "0");
    EXPECT_EQ(controls.aic, "0");
}

TEST_F(LoadFitted, AMissingOrDamagedFileLeavesParametersStatisticsAndPlotAlone) {
    const std::string damaged = kestro::workbench::testing::fittedBlock(1).substr(0, 30) + "\n NaN\n";
    for (const std::string& contents : {std::string(), damaged}) {
        SCOPED_TRACE(contents.empty() ? "missing" : "damaged");
        std::filesystem::remove(folder.file("variofitted"));
        if (!contents.empty()) folder.write("variofitted", contents);
        data.p = {1, 2, 3, 4, 5};
        controls.rmse = "old";
        controls.plots = 0;
        controls.model = 3;
        EXPECT_FALSE(fit.loadFitted());
        const std::vector<std::string> shown = host.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(folder.file("variofitted").string()), std::string::npos) << shown[0];
        EXPECT_EQ(data.p, (ParameterVector{1, 2, 3, 4, 5}));
        EXPECT_EQ(controls.rmse, "old");
        EXPECT_EQ(controls.plots, 0);
        EXPECT_FALSE(data.loaded);
    }
}

TEST_F(LoadFitted, ReadModelChoiceTakesTheModelsParametersAndPlacesSlidersFromZero) {
    controls.value = {"0.5", "300", "20abc", "0.75", "x"};
    controls.fixed = {true, false, true, false, true};
    controls.status = {"Max", "Min", "Fixed", "Max", "Min"};
    data.sliderMinimum = {0, 100, 0, 0, 0};
    data.sliderMaximum = {1, 1000, 10, 2, 0};
    const int counts[] = {3, 3, 3, 3, 4, 4, 4, 5, 5};
    for (int position = 0; position < 9; ++position) {
        controls.model = position;
        fit.readModelChoice();
        EXPECT_EQ(shared.modelNumber, position + 1);
        EXPECT_EQ(shared.parameterCount, counts[position]);
    }
    // Model 9: all five, a text that does not begin with a number reads as 0.
    EXPECT_EQ(data.p, (ParameterVector{0.5, 300, 20, 0.75, 0}));
    EXPECT_EQ(data.fixed, (FixedFlags{true, false, true, false, true}));
    EXPECT_EQ(controls.status, (std::array<std::string, 5>{"", "", "", "", ""}));
    EXPECT_EQ(controls.slider[0], 500);
    EXPECT_EQ(controls.slider[1], 300);  // not 222: the minimum is not subtracted here
    EXPECT_EQ(controls.slider[2], std::nullopt);  // 2000 is beyond the slider
    EXPECT_EQ(controls.slider[3], 375);
    EXPECT_EQ(controls.slider[4], std::nullopt);  // no range
}

}  // namespace
