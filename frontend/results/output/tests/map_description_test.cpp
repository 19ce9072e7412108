// What a screen reader says of a result map: the quantity, the legend's ends
// with the digits the legend labels show, the grid or the points, and the
// points without an estimate.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/results/output/map_description.hpp"

using namespace kestro::frontend;

namespace {

TEST(MapDescription, SaysWhatIsMappedItsLegendAndItsGrid) {
    struct Case {
        MappedQuantity quantity;
        double minimum, maximum;
        std::optional<LatticeSteps> lattice;
        MapPoints points;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {MappedQuantity::Prediction, 0.5, 500, LatticeSteps{10, 10, 40, 30}, {1200, 0},
         "Predicted value, legend from 0.50 to 500; grid of 40 columns by 30 rows."},
        // The legend's masks: three decimals up to 0.09, one up to 9.9, the sign kept.
        {MappedQuantity::StandardError, 0.05, 5, LatticeSteps{2, 2, 1, 3}, {3, 0},
         "Standard deviation of prediction, legend from 0.050 to 5.0; grid of 1 column by 3 rows."},
        {MappedQuantity::Prediction, -3.2, 0, LatticeSteps{3, 3, 4, 1}, {4, 0},
         "Predicted value, legend from -3.2 to 0; grid of 4 columns by 1 row."},
        {MappedQuantity::Prediction, 100, 120, std::nullopt, {25, 0},
         "Predicted value, legend from 100 to 120; 25 points, not on a regular grid."},
        {MappedQuantity::StandardError, 0.2, 0.4, std::nullopt, {1, 0},
         "Standard deviation of prediction, legend from 0.20 to 0.40; 1 point, not on a regular grid."},
        // The exponent masks "0.E-00" and "0.E00" said as the numbers they show.
        {MappedQuantity::StandardError, 0.004, 0.0062, std::nullopt, {2, 0},
         "Standard deviation of prediction, legend from 0.004 to 0.006; 2 points, not on a regular grid."},
        {MappedQuantity::Prediction, -250000, 125000, std::nullopt, {2, 0},
         "Predicted value, legend from -300000 to 100000; 2 points, not on a regular grid."},
        // Points whose kriging failed count among the points and are said after the grid.
        {MappedQuantity::Prediction, 16, 96, LatticeSteps{20, 20, 51, 51}, {2251, 350},
         "Predicted value, legend from 16 to 96; grid of 51 columns by 51 rows. 350 of 2,601 points have no "
         "estimate: the kriging failed there; see the report."},
        {MappedQuantity::StandardError, 0.16, 0.96, std::nullopt, {4, 1},
         "Standard deviation of prediction, legend from 0.16 to 1.0; 5 points, not on a regular grid. 1 of 5 "
         "points has no estimate: the kriging failed there; see the report."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapDescription(c.quantity, c.minimum, c.maximum, c.lattice, c.points), c.expected) << c.expected;
}

TEST(MapDescription, CountsThePointsWithoutAnEstimate) {
    struct Case {
        MapPoints points;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{2127, 373}, "373 of 2,500 points have no estimate: the kriging failed there; see the report"},
        {{1234567, 1000}, "1,000 of 1,235,567 points have no estimate: the kriging failed there; see the report"},
        {{999, 1}, "1 of 1,000 points has no estimate: the kriging failed there; see the report"},
        {{0, 1}, "1 of 1 point has no estimate: the kriging failed there; see the report"},
        {{500, 0}, ""},
        {{0, 0}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(noEstimateText(c.points), c.expected);
}

}  // namespace
