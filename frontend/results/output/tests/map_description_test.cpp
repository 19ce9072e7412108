// What a screen reader says of a result map: the quantity, the legend's ends
// with the digits the legend labels show, and the grid or the points.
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
        std::size_t painted;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {MappedQuantity::Prediction, 0.5, 500, LatticeSteps{10, 10, 40, 30}, 1200,
         "Predicted value, legend from 0.50 to 500; grid of 40 columns by 30 rows."},
        // The legend's masks: three decimals up to 0.09, one up to 9.9, the sign kept.
        {MappedQuantity::StandardError, 0.05, 5, LatticeSteps{2, 2, 1, 3}, 3,
         "Standard deviation of prediction, legend from 0.050 to 5.0; grid of 1 column by 3 rows."},
        {MappedQuantity::Prediction, -3.2, 0, LatticeSteps{3, 3, 4, 1}, 4,
         "Predicted value, legend from -3.2 to 0; grid of 4 columns by 1 row."},
        {MappedQuantity::Prediction, 100, 120, std::nullopt, 25,
         "Predicted value, legend from 100 to 120; 25 points, not on a regular grid."},
        {MappedQuantity::StandardError, 0.2, 0.4, std::nullopt, 1,
         "Standard deviation of prediction, legend from 0.20 to 0.40; 1 point, not on a regular grid."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapDescription(c.quantity, c.minimum, c.maximum, c.lattice, c.painted), c.expected) << c.expected;
}

}  // namespace
