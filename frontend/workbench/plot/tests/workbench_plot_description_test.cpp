// What a screen reader says of the variogram plot: the model with its
// parameters as the value boxes show them, the lag classes, and the axes'
// ranges as the numbers their labels show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/workbench/plot/plot_scene.hpp"

namespace {

using namespace kestro::workbench;

TEST(PlotDescription, NamesTheModelItsLagClassesAndTheAxesRanges) {
    struct Case {
        int modelNumber;
        ParameterVector p;
        int rows;
        TableExtremes extremes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Distance 0..100 by 10, semivariance 0..1 by 0.1.
        {2, {0.0, 0.9, 30.0, 0, 0}, 3, {20, 97, 0.3, 0.93},
         "Exponential model with C0 0, C1 0.9000, A1 30.00, over 3 lag classes; "
         "distance from 0 to 100, semivariance from 0 to 1."},
        // The fourth parameter of the Matern is its smoothness. Semivariance
        // step 2500: the label of 25000 lies above the picture's top (24250),
        // the last one shown is 20000.
        {7, {0.5, 12.5, 5.5, 1.5, 0}, 1, {0.5, 9.7, 1.0, 23000.0},
         "Matern model with C0 0.5000, C1 12.50, A1 5.500, Smooth 1.500, over 1 lag class; "
         "distance from 0 to 10, semivariance from 0 to 20000."},
        // Semivariance up to 3.2: a tenth is 0.32, rounded up to a step of 0.4.
        {8, {0, 1, 10, 2, 40}, 12, {5, 97, 0.3, 3.2},
         "Double spherical model with C0 0, C1 1.000, A1 10.00, C2 2.000, A2 40.00, over 12 lag classes; "
         "distance from 0 to 100, semivariance from 0 to 4."},
        // Numbers as numbers: a 32-bit step of 0.16 ends the axis at 1.6 (its
        // label " 1.6 "), a distance step of 0.08 at 0.8 (its label "0.8").
        {1, {0.25, 1.2, 0.5, 0, 0}, 4, {0.1, 0.75, 0.3, 1.5},
         "Spherical model with C0 0.2500, C1 1.200, A1 0.5000, over 4 lag classes; "
         "distance from 0 to 0.8, semivariance from 0 to 1.6."},
    };
    for (const Case& c : cases) {
        LagTable table;
        PlotInput input;
        input.extremes = c.extremes;
        input.table = &table;
        input.rows = c.rows;
        input.p = c.p;
        input.modelNumber = c.modelNumber;
        input.fewestPairs = 3;
        input.mostPairs = 300;
        EXPECT_EQ(buildPlotScene(input).description, c.expected);
    }
}

TEST(PlotDescription, APictureWithoutAxesSaysNoVariogramIsCalculated) {
    LagTable table;
    PlotInput input;
    input.table = &table;
    input.modelNumber = 1;
    EXPECT_EQ(buildPlotScene(input).description, "No variogram calculated yet.");
    EXPECT_EQ(PlotScene{}.description, "No variogram calculated yet.");
}

}  // namespace
