// Removal of negative weights, on cases worked out by hand.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/kriging/fix_negative_weights.hpp"

namespace kestro::engine {
namespace {

// Runs fixNegativeWeights on small weight vectors and compares the whole result with values worked
// out by hand. Each case passes from the parameter list through GetParam into the test body, with
// its name as the label. For instance 0.05 with a B of 4.0 stays, since 4.0 is above the mean 3,
// and the kept sum 1.25 turns 0.8 into 0.64.
struct Case {
    std::string name;
    std::vector<double> W, B;
    std::int32_t M;
    std::vector<double> expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class FixNegativeWeights : public ::testing::TestWithParam<Case> {};

TEST_P(FixNegativeWeights, GivesTheHandWorkedWeights) {
    const Case& c = GetParam();
    // The weights are changed in place, so the shared parameter is copied first.
    std::vector<double> W = c.W;
    fixNegativeWeights(W, c.B, c.M);
    // The length is asserted first because the loop indexes expected by the size of W.
    ASSERT_EQ(W.size(), c.expected.size());
    for (std::size_t i = 0; i < W.size(); ++i) EXPECT_NEAR(W[i], c.expected[i], 1E-12) << i;
}

// Negatives -0.1 and -0.15: mean magnitude 0.125, mean variogram value 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixNegativeWeights,
    ::testing::Values(
        Case{"OneNegativeLeavesAll", {0.6, 0.5, -0.1}, {1, 2, 3}, 3, {0.6, 0.5, -0.1}},
        Case{"SmallNearWeightDropped",
             {0.7, 0.5, 0.05, -0.1, -0.15}, {1.0, 1.5, 2.0, 3.0, 3.0}, 5,
             {0.7 / 1.2, 0.5 / 1.2, 0, 0, 0}},
        Case{"SmallFarWeightKept",
             {0.8, 0.05, 0.4, -0.1, -0.15}, {1.0, 4.0, 1.5, 3.0, 3.0}, 5,
             {0.64, 0.04, 0.32, 0, 0}},
        Case{"NothingLeftKeepsTheSolution", {-1, -1, 0.5}, {5, 5, 1}, 3, {-1, -1, 0.5}},
        Case{"EntriesBeyondMUntouched",
             {0.7, 0.5, 0.05, -0.1, -0.15, -3.0}, {1.0, 1.5, 2.0, 3.0, 3.0, 1.0}, 5,
             {0.7 / 1.2, 0.5 / 1.2, 0, 0, 0, -3.0}},
        Case{"MBeyondTheSpansIsCut", {0.6, -0.2, -0.2}, {1, 2, 2}, 9, {1.0, 0, 0}}),
    [](const ::testing::TestParamInfo<Case>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace kestro::engine
