// The maps' window, cell size, colour scales and legend texts,
// against hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frontend/results/output/drawing_limits.hpp"
#include "frontend/results/output/legend_number.hpp"
#include "frontend/results/output/map_window.hpp"

using namespace kestro::frontend;

namespace {

TEST(MapWindow, TheDataAreaIsWidenedToASquareWithMargins) {
    // Tall: 0..20 by 0..80 widens x to -30..50; margins 80/12.
    const auto tall = mapWindow(0, 20, 0, 80);
    ASSERT_TRUE(tall);
    const double m = 80.0 / 12;
    EXPECT_DOUBLE_EQ(tall->left, -30 - m);
    EXPECT_DOUBLE_EQ(tall->right, 50 + m);
    EXPECT_DOUBLE_EQ(tall->bottom, -m);
    EXPECT_DOUBLE_EQ(tall->top, 80 + m);
    EXPECT_DOUBLE_EQ(tall->margin, m);
    // Wide: 100..220 by 10..40 widens y to -35..85.
    const auto wide = mapWindow(100, 220, 10, 40);
    ASSERT_TRUE(wide);
    EXPECT_DOUBLE_EQ(wide->left, 90);
    EXPECT_DOUBLE_EQ(wide->right, 230);
    EXPECT_DOUBLE_EQ(wide->bottom, -45);
    EXPECT_DOUBLE_EQ(wide->top, 95);
    // Every point on one spot: a square of one unit around it.
    const auto spot = mapWindow(5, 5, 7, 7);
    ASSERT_TRUE(spot);
    EXPECT_DOUBLE_EQ(spot->left, 4.5 - 1.0 / 12);
    EXPECT_DOUBLE_EQ(spot->top, 7.5 + 1.0 / 12);
    EXPECT_FALSE(mapWindow(5, 4, 0, 1));
    EXPECT_FALSE(mapWindow(0, std::numeric_limits<double>::infinity(), 0, 1));
    EXPECT_FALSE(mapWindow(-1e308, 1e308, 0, 1));
}

TEST(CellSize, FewerPointsGetLargerSquares) {
    struct Case {
        std::int64_t count;
        double units;
    };
    const std::vector<Case> cases = {
        {0, 9},    {150, 9},   {199, 9},   {200, 5},   {599, 5},   {600, 4},    {999, 4},   {1000, 3},
        {1999, 3}, {2000, 2},  {5999, 2},  {6000, 1},  {19999, 1}, {20000, 0.5}, {40000, 0.5},
    };
    for (const Case& c : cases) EXPECT_EQ(cellUnits(c.count), c.units) << c.count;
    // A unit is a 120th of the widened side: 0..120 square, 150 points, 9 units.
    const auto window = mapWindow(0, 120, 0, 120);
    EXPECT_DOUBLE_EQ(cellSide(*window, 150), 9);
    EXPECT_DOUBLE_EQ(cellSide(*window, 20000), 0.5);
}

// Ranges chosen so that the narrowed ranges are niceScale's own examples:
// 12.5..87.3 gives 16..96, and 0..97 gives 0..100.
TEST(DrawingLimits, RangesAreNarrowedByATenthAndRounded) {
    MapRanges ranges;
    ranges.prediction = {3.15, 96.65};
    ranges.error = {-20, 110};  // narrowed to -7..97, the minimum then 0
    ranges.x = {1, 2};
    ranges.y = {3, 4.5};
    const DrawingLimits limits = limitsFromRanges(ranges, DrawingLimits{});
    EXPECT_EQ(limits.dmin, 16);
    EXPECT_EQ(limits.dmax, 96);
    EXPECT_EQ(limits.vmin, 0);
    EXPECT_EQ(limits.vmax, 100);
    EXPECT_EQ(limits.xmin, 1);
    EXPECT_EQ(limits.xmax, 2);
    EXPECT_EQ(limits.ymin, 3);
    EXPECT_EQ(limits.ymax, 4.5);

    // Narrowed to 1.0..1.12, the step is the 32-bit 1.2 times .01, and the
    // minimum 84 steps: 1.00800004005432 in 64 bits. The scale keeps its
    // 32-bit value, so its text reads 1.008.
    ranges.prediction = {0.985, 1.135};
    const DrawingLimits noisy = limitsFromRanges(ranges, DrawingLimits{});
    EXPECT_EQ(noisy.dmin, 1.008);
    EXPECT_EQ(noisy.dmax, 1.128);
}

TEST(DrawingLimits, ARangeNiceScaleRefusesKeepsThePreviousScale) {
    MapRanges ranges;  // empty: maxima below minima
    ranges.x = {0, 1};
    ranges.y = {0, 1};
    DrawingLimits previous;
    previous.dmin = -3;
    previous.dmax = 7;
    previous.vmin = 2;
    previous.vmax = 4;
    const DrawingLimits limits = limitsFromRanges(ranges, previous);
    EXPECT_EQ(limits.dmin, -3);
    EXPECT_EQ(limits.dmax, 7);
    EXPECT_EQ(limits.vmin, 2);
    EXPECT_EQ(limits.vmax, 4);
    // Fresh limits start with scales that can be drawn.
    EXPECT_FALSE(typedLimitsError(DrawingLimits{}));
}

TEST(DrawingLimits, TypedLimitsMustRunUpwardAndBeFinite) {
    const DrawingLimits good{0, 10, 0, 1, -5, 5, 100, 200};
    EXPECT_FALSE(typedLimitsError(good));
    using Pair = std::pair<double DrawingLimits::*, double DrawingLimits::*>;
    for (const auto& [low, high] : {Pair{&DrawingLimits::dmin, &DrawingLimits::dmax},
                                    Pair{&DrawingLimits::vmin, &DrawingLimits::vmax},
                                    Pair{&DrawingLimits::xmin, &DrawingLimits::xmax},
                                    Pair{&DrawingLimits::ymin, &DrawingLimits::ymax}}) {
        DrawingLimits equal = good;
        equal.*high = equal.*low;
        EXPECT_EQ(typedLimitsError(equal), "Error, Min must be < Max");
        DrawingLimits reversed = good;
        reversed.*high = good.*low - 1;
        EXPECT_EQ(typedLimitsError(reversed), "Error, Min must be < Max");
    }
    DrawingLimits huge = good;
    huge.xmin = -1e308;
    huge.xmax = 1e308;
    EXPECT_EQ(typedLimitsError(huge), "Error, a limit is too large to draw with");
    huge = good;
    huge.ymax = std::numeric_limits<double>::infinity();
    EXPECT_EQ(typedLimitsError(huge), "Error, a limit is too large to draw with");
}

TEST(LegendNumber, EachMagnitudeHasItsMask) {
    struct Case {
        double value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0"},           {-0.0, "0"},        {0.05, "0.050"},    {0.5, "0.50"},      {5, "5.0"},
        {-3.2, "-3.2"},     {500, "500"},       {0.009, "9.E-03"},  {100000, "1.E05"},  {0.0001234, "1.E-04"},
        {0.00096, "1.E-03"}, {-0.005, "-5.E-03"}, {0.0125, "0.013"}, {0.0901, "0.09"},  {0.09, "0.090"},
        {0.125, "0.13"},    {0.9, "0.90"},      {0.95, "1.0"},      {9.9, "9.9"},       {9.96, "10"},
        {12.5, "13"},       {-12.5, "-13"},     {99999, "99999"},   {150000, "2.E05"},  {2.5e12, "3.E12"},
        {960000, "1.E06"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatLegendNumber(c.value), c.text) << c.value;
}

}  // namespace
