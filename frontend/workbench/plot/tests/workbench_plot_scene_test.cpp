// The plot as a scene: axes, ticks and labels for known extremes, the disc
// colours by number of pairs, the model curve, and the legend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frontend/workbench/plot/mask_format.hpp"
#include "frontend/workbench/plot/pair_colours.hpp"
#include "frontend/workbench/plot/plot_scene.hpp"
#include "frontend/workbench/plot/pointer_readout.hpp"

namespace {

using namespace kestro::workbench;

// An expected label, its top left corner in data coordinates. The text is compared whole, so the
// blanks around a number count.
struct LabelAt {
    double x, y;
    std::string text;
};

// Fixes the model to the exponential with C0 0, C1 1 and A1 10, so that the curve is 1 - exp(-x /
// 10). The input only points at `table`, which must outlive it.
PlotInput inputFor(const LagTable& table, int rows, TableExtremes extremes, double fewest, double most) {
    PlotInput input;
    input.extremes = extremes;
    input.table = &table;
    input.rows = rows;
    input.fewestPairs = fewest;
    input.mostPairs = most;
    input.modelNumber = 2;
    input.p = {0.0, 1.0, 10.0, 0.0, 0.0};
    return input;
}

TEST(PlotScene, AxesTicksAndLabelsOfAKnownTable) {
    LagTable table;
    const PlotScene scene = buildPlotScene(inputFor(table, 0, {3.0, 97.0, 0.1, 0.93}, 3, 300));
    ASSERT_TRUE(scene.hasAxes);
    // Distance 0..100 by 10, semivariance 0..1 by 0.1, with margins for the labels.
    EXPECT_DOUBLE_EQ(scene.left, -18.0);
    // Right and top lie half a step beyond the axis ends: 100 + 5 and 1 + 0.05.
    EXPECT_DOUBLE_EQ(scene.right, 105.0);
    EXPECT_NEAR(scene.top, 1.05, 1e-12);
    EXPECT_NEAR(scene.bottom, -0.1, 1e-12);
    ASSERT_EQ(scene.axes.size(), 2u);
    EXPECT_DOUBLE_EQ(scene.axes[0].to.x, 100.0);
    EXPECT_NEAR(scene.axes[1].to.y, 1.0, 1e-12);
    // Ten ticks for each axis, as the origin gets none. The two axes take turns in the list: index
    // 0 is distance, index 1 semivariance.
    ASSERT_EQ(scene.ticks.size(), 20u);
    EXPECT_DOUBLE_EQ(scene.ticks[0].from.x, 10.0);  // the first distance tick, across the axis
    EXPECT_NEAR(scene.ticks[0].from.y, -0.01, 1e-12);
    EXPECT_NEAR(scene.ticks[0].to.y, 0.01, 1e-12);
    EXPECT_DOUBLE_EQ(scene.ticks[1].from.x, -0.8);  // the first semivariance tick
    EXPECT_NEAR(scene.ticks[1].from.y, 0.1, 1e-12);

    // Six distance labels, then six of semivariance, one for every second tick. A label is shifted
    // from its tick in proportion to the value: 20 stands at 0.95 * 20 = 19, and 0.2 at 1.02 * 0.2
    // = 0.204.
    const std::vector<LabelAt> expected = {
        {0, -0.05, "0"},     {19, -0.05, " 20"}, {38, -0.05, " 40"}, {57, -0.05, " 60"},  {76, -0.05, " 80"},
        {95, -0.05, " 100"}, {-10, 0, "0.0"},    {-12, 0.204, " .2 "}, {-12, 0.408, " .4 "}, {-12, 0.612, " .6 "},
        {-12, 0.816, " .8 "}, {-12, 1.02, " 1 "},
    };
    // Must hold before the loop, which indexes both lists by the same number.
    ASSERT_EQ(scene.labels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(scene.labels[i].text, expected[i].text);
        EXPECT_NEAR(scene.labels[i].at.x, expected[i].x, 1e-9);
        EXPECT_NEAR(scene.labels[i].at.y, expected[i].y, 1e-9);
    }
}

TEST(PlotScene, SmallDistancesCarryADecimalAndLargeSemivariancesEndTheAxisAtTheirLargest) {
    LagTable table;
    const PlotScene small = buildPlotScene(inputFor(table, 0, {0.5, 9.7, 1.0, 23000.0}, 3, 300));
    ASSERT_TRUE(small.hasAxes);
    // The distance step is 1 and every second tick is labelled, so index 1 is the label of 2 and
    // index 5 that of 10.
    EXPECT_EQ(small.labels[1].text, "2.0");
    EXPECT_EQ(small.labels[5].text, " 10");  // 10 is no longer below 10
    // Step 2500: the axis line ends at 23000 itself, the ticks go on to 25000,
    // and the picture's top lies at 24250.
    EXPECT_DOUBLE_EQ(small.axes[1].to.y, 23000.0);
    EXPECT_DOUBLE_EQ(small.ticks[19].from.y, 25000.0);
    // Half a step above the end of the axis line again: 23000 + 1250. The last tick and its label
    // therefore lie outside the picture, yet stay in the scene.
    EXPECT_DOUBLE_EQ(small.top, 24250.0);
    EXPECT_EQ(small.labels.back().text, " 25000 ");

    // The scale's 32-bit step of 0.16 is printed as a 32-bit value prints.
    const PlotScene steps = buildPlotScene(inputFor(table, 0, {10, 97, 0.3, 1.5}, 3, 300));
    std::vector<std::string> semivariances;
    // Indices 0 to 5 are the distance labels and 6 is the semivariance zero, so the labels of
    // interest start at 7.
    for (std::size_t i = 7; i < steps.labels.size(); ++i) semivariances.push_back(steps.labels[i].text);
    EXPECT_EQ(semivariances, (std::vector<std::string>{" .32 ", " .64 ", " .96 ", " 1.28 ", " 1.6 "}));
}

TEST(PlotScene, DiscsAreColouredByTheirNumberOfPairs) {
    LagTable table;
    // The range is 303 - 3 = 300. The fractional counts are there to probe the rounding: 3.6 gives
    // 255 * 0.6 / 300 = 0.51. The fewest pairs give 0, which is raised to 1, the lowest colour
    // index.
    const double pairs[] = {3, 303, 153, 3.6, 152.4};
    for (std::size_t i = 0; i < 5; ++i) {
        table.h[i] = 10.0 * (i + 1);
        table.gamma[i] = 0.1 * (i + 1);
        table.pairs[i] = pairs[i];
    }
    const PlotScene scene = buildPlotScene(inputFor(table, 5, {10, 50, 0.1, 0.5}, 3, 303));
    ASSERT_EQ(scene.discs.size(), 5u);
    // 255 (n - 3) / 300: the fewest 1, the most 255, halfway 127.5 to the even 128;
    // 0.51 rounds up to 1 and 127.0 stays.
    const int indices[] = {1, 255, 128, 1, 127};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(scene.discs[i].colourIndex, indices[i]) << i;
    EXPECT_EQ(scene.discs[0].colour, (RgbColour{255, 4, 0}));
    EXPECT_EQ(scene.discs[1].colour, (RgbColour{0, 0, 255}));
    EXPECT_DOUBLE_EQ(scene.discs[2].centre.x, 30.0);
    EXPECT_DOUBLE_EQ(scene.discs[2].centre.y, 0.3);
    EXPECT_DOUBLE_EQ(scene.discs[2].radius, 0.08 * 5.0);  // the distance step is 5
    EXPECT_EQ(scene.fewestPairsText, "3");
    EXPECT_EQ(scene.mostPairsText, "303");

    // One pair count for every class: colour 1, not a division by zero.
    const PlotScene even = buildPlotScene(inputFor(table, 5, {10, 50, 0.1, 0.5}, 40, 40));
    for (const PlotDisc& disc : even.discs) EXPECT_EQ(disc.colourIndex, 1);
}

TEST(PlotScene, TheModelCurveRunsFromTheOriginToFiftyOverFiftyOneOfTheAxis) {
    LagTable table;
    const PlotScene scene = buildPlotScene(inputFor(table, 0, {3.0, 97.0, 0.1, 0.93}, 3, 300));
    ASSERT_EQ(scene.curve.size(), 51u);
    EXPECT_EQ(scene.curve.front().x, 0.0);
    EXPECT_EQ(scene.curve.front().y, 0.0);  // exponential, no nugget
    // The points stand 100 / 51 apart, about 1.96, so the last one lies near 98.04, short of the
    // axis end.
    EXPECT_NEAR(scene.curve.back().x, 100.0 * 50 / 51, 1e-9);
    for (const PlotPoint& point : scene.curve)
        EXPECT_NEAR(point.y, 1.0 - std::exp(-point.x / 10.0), 1e-12) << point.x;

    // Where the model has no value the curve keeps the value before it.
    PlotInput broken = inputFor(table, 0, {3.0, 97.0, 0.1, 0.93}, 3, 300);
    // An infinite C1 leaves the model without a finite value at distances above zero. The whole
    // curve is then expected at 0, not at the C0 of 0.25.
    broken.p = {0.25, std::numeric_limits<double>::infinity(), 10.0, 0.0, 0.0};
    const PlotScene kept = buildPlotScene(broken);
    for (const PlotPoint& point : kept.curve) EXPECT_EQ(point.y, 0.0) << point.x;
}

TEST(PlotScene, WithoutATableThereIsNoScaleButTheLegendStands) {
    LagTable table;
    // A fewest count above the most count is a range no class has entered yet: both legend texts
    // stay empty, while the colours are filled in regardless.
    const PlotScene scene = buildPlotScene(inputFor(table, 0, {}, 1.0e30, -1000.0));
    EXPECT_FALSE(scene.hasAxes);
    EXPECT_TRUE(scene.axes.empty() && scene.labels.empty() && scene.curve.empty());
    EXPECT_EQ(scene.legend.front(), (RgbColour{255, 4, 0}));
    EXPECT_EQ(scene.legend.back(), (RgbColour{0, 0, 255}));
    EXPECT_EQ(scene.fewestPairsText, "");
    EXPECT_EQ(scene.mostPairsText, "");
}

TEST(PairColours, RedThroughYellowGreenAndCyanToBlue) {
    // With t = i / 255 the shares are written out here once more.
    const auto reference = [](int i) {
        const double t = i / 255.0;
        // Limiting a share to 0..1 gives the flat stretches where a colour part stays full or
        // absent.
        const auto limit = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
        // Each part is 255 less its floored share. For i = 1 the red share is limited to 0, the
        // green share is 251 / 255 and the blue share is limited to 1, which gives 255, 4, 0.
        return RgbColour{255 - static_cast<int>(std::floor(255 * limit(4 * (t - 0.25)))),
                         255 - static_cast<int>(std::floor(255 * limit(4 * std::fabs(t - 0.5) - 1))),
                         255 - static_cast<int>(std::floor(255 * limit(4 * (0.75 - t))))};
    };
    for (int i = 1; i <= 255; ++i) EXPECT_EQ(pairColour(i), reference(i)) << i;
    EXPECT_EQ(pairColour(1), (RgbColour{255, 4, 0}));
    // 64, 128 and 191 lie next to a quarter, a half and three quarters of 255 but not exactly on
    // them, hence bounds instead of exact values for most parts: red at 64 is 254.
    const RgbColour yellowish = pairColour(64), greenish = pairColour(128), cyanish = pairColour(191);
    EXPECT_GE(yellowish.red, 250);
    EXPECT_GE(yellowish.green, 250);
    EXPECT_LE(greenish.red, 5);
    EXPECT_EQ(greenish.green, 255);
    EXPECT_GE(cyanish.blue, 250);
    EXPECT_GE(cyanish.green, 250);
}

// The arguments are the value, the least number of digits before the point, the digits after it,
// and an optional text put in front.
TEST(MaskFormat, DigitMasks) {
    EXPECT_EQ(maskFormat(0, 1, 0), "0");
    EXPECT_EQ(maskFormat(0.2, 1, 1), "0.2");
    EXPECT_EQ(maskFormat(5, 1, 1), "5.0");
    // Rounding may carry into a new digit before the point.
    EXPECT_EQ(maskFormat(9.96, 1, 1), "10.0");
    EXPECT_EQ(maskFormat(20, 0, 0, " "), " 20");
    // With no digit required, a zero leaves no text at all.
    EXPECT_EQ(maskFormat(0, 0, 0), "");
    EXPECT_EQ(maskFormat(1234567.5, 0, 0), "1234568");
    // A half is rounded away from zero; rounding to even would give -2.2.
    EXPECT_EQ(maskFormat(-2.25, 1, 1), "-2.3");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(maskFormat(-0.04, 1, 1), "0.0");
}

}  // namespace

namespace {

TEST(PointerReadout, SevenSignificantDigitsOfSinglePrecision) {
    using kestro::workbench::singlePrecisionText;
    EXPECT_EQ(singlePrecisionText(12.5), "12.5");
    EXPECT_EQ(singlePrecisionText(0.1), "0.1");
    EXPECT_EQ(singlePrecisionText(-3.25), "-3.25");
    EXPECT_EQ(singlePrecisionText(1.0 / 3.0), "0.3333333");
    // Seven digits still fit the precision and print plainly; the eighth digit in the next case
    // brings the exponent form, rounded to 1.234568.
    EXPECT_EQ(singlePrecisionText(1234567.0), "1234567");
    EXPECT_EQ(singlePrecisionText(12345678.0), "1.234568E+07");
    EXPECT_EQ(singlePrecisionText(0.0), "0");
}

}  // namespace
