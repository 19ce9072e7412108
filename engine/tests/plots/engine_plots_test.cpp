// The engine's plots as the calls they make to a recording graphics window:
// colours, frames, the variogram, neighbourhood and map plots, and the run's side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/plots/plot_areas.hpp"
#include "engine/core/plots/plot_colours.hpp"
#include "engine/core/plots/plot_gamma.hpp"
#include "engine/core/plots/plot_map_point.hpp"
#include "engine/core/plots/plot_neighbourhood.hpp"
#include "engine/core/run_outputs/run_plots.hpp"
#include "engine/core/stages/graphics_window.hpp"
#include "engine/testing/recording_graphics.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/ui/testing/fake_session.hpp"

using namespace kestro::engine;
using kestro::engine::testing::Draw;
using kestro::engine::testing::DrawCall;
using kestro::engine::testing::isPalette;
using kestro::engine::testing::isRgb;
using kestro::engine::testing::RecordingGraphics;

namespace {

// The count is asserted before the loop, so a call with too few values cannot be read past its
// end. A failed ASSERT leaves this helper but not the test that called it, so the statements after
// an expectCall still run.
void expectCall(const DrawCall& call, Draw kind, std::vector<double> values, double tolerance = 1e-9) {
    ASSERT_EQ(call.kind, kind);
    ASSERT_EQ(call.values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(call.values[i], values[i], tolerance) << "value " << i;
}

std::vector<DrawCall> textsOf(const RecordingGraphics& graphics) { return graphics.of(Draw::text); }

// A match needs row, column and the whole string to agree, leading blanks included: "       2.5"
// is a ten-character field, so the number's alignment is checked along with its digits.
bool hasText(const RecordingGraphics& graphics, int row, int column, const std::string& text) {
    for (const DrawCall& call : textsOf(graphics))
        if (call.values[0] == row && call.values[1] == column && call.text == text) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- colours

// Channels worked from 255 - trunc(255 clamp(...)) with t = i/255.
TEST(ColourRamp, EndsAndMiddleColours) {
    // Each step of i moves a changing channel by 4, since 255 x 4/255 = 4. For i = 100, 255 x (4t
    // - 1) = 400 - 255 = 145, and 255 - 145 leaves red at 110. The rows near t = 0.25, 0.5 and
    // 0.75 catch a change of channel that comes one index early or late.
    const struct {
        int i, red, green, blue;
    } cases[] = {
        {1, 255, 4, 0},      // lowest: red
        {64, 254, 255, 0},   // t just past 0.25: yellow
        {128, 0, 255, 2},    // t just past 0.5: green
        {191, 0, 255, 254},  // t just below 0.75: cyan
        {255, 0, 0, 255},    // highest: blue
        {100, 110, 255, 0},  // t = 0.392: red falls 255 x (4t - 1)
        {200, 0, 220, 255},  // t = 0.784: green falls 255 x (4t - 3)
    };
    const ColourRamp ramp = buildColourRamp();
    for (const auto& c : cases) {
        const RampColour colour = rampColour(c.i);
        EXPECT_EQ(colour.red, c.red) << c.i;
        EXPECT_EQ(colour.green, c.green) << c.i;
        EXPECT_EQ(colour.blue, c.blue) << c.i;
        // Colour numbers start at 1 and the ramp's elements at 0, so colour i is found at i - 1.
        // Both ways of getting a colour must agree.
        EXPECT_TRUE(isRgb(ramp[static_cast<std::size_t>(c.i - 1)], c.red, c.green, c.blue)) << c.i;
    }
}

TEST(ColourRamp, ValuesPickTheirColourWithTheEndsForValuesOutside) {
    // The index is 255 x (V - ZLO) / (ZHI - ZLO), truncated and held within 1..255. For 1.08 in
    // 1..11 that is 255 x 0.008 = 2.04, so 2. Rounding in place of truncating would turn the first
    // row's 127.5 into 128.
    const struct {
        float V, ZLO, ZHI;
        int index;
    } cases[] = {
        {6, 1, 11, 127},   // 255 x 0.5 = 127.5
        {1, 1, 11, 1},     // the low end gives 0, raised to 1
        {-50, 1, 11, 1},   // below the range: red
        {11, 1, 11, 255},  // the high end
        {1e9f, 1, 11, 255},  // far above: blue
        {5, 5, 5, 1},      // a range of no width
        {1.04f, 1, 11, 1}, // 1.02 truncates to 1
        {1.08f, 1, 11, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(mapColourIndex(c.V, c.ZLO, c.ZHI), c.index) << c.V;
}

// ---------------------------------------------------------------- frame

TEST(PlotFrame, WidensTheNarrowerWay) {
    // The frame keeps width to height at 1.1 to 1 by widening one direction about its centre, so
    // nothing asked for is cut off. In the row without height, the half-width 4 gives a
    // half-height of 4 / 1.1 = 3.636, hence 2 - 3.636 and 2 + 3.636.
    const struct {
        float X1, X2, Y1, Y2;
        PlotFrame expected;
    } cases[] = {
        {0, 22, 0, 10, {0, 22, -5, 15}},    // wide: half-height 11 / 1.1 = 10
        {0, 10, 0, 20, {-6, 16, 0, 20}},    // tall: half-width 1.1 x 10 = 11
        {0, 11, 0, 10, {0, 11, 0, 10}},     // already 1.1 to 1
        {-4, 4, 2, 2, {-4, 4, -1.6363636f, 5.6363636f}},  // no height
    };
    for (const auto& c : cases) {
        const PlotFrame got = adjustedFrame(c.X1, c.X2, c.Y1, c.Y2);
        EXPECT_NEAR(got.xLow, c.expected.xLow, 1e-5);
        EXPECT_NEAR(got.xHigh, c.expected.xHigh, 1e-5);
        EXPECT_NEAR(got.yLow, c.expected.yLow, 1e-5);
        EXPECT_NEAR(got.yHigh, c.expected.yHigh, 1e-5);
    }
}

// ---------------------------------------------------------------- variogram plot

class GammaPlot : public ::testing::Test {
protected:
    // Spherical, no nugget, sill 1, range 50.
    GammaPlot() {
        // The second value is the range and the third the sill; a later test raises the sill to 5
        // through the same place.
        P.values = {0.0, 50.0, 1.0, 0.0, 0.0};
    }
    // Both axes start at 0. The state is a member, so a second plot() in one test acts as a later
    // call of the same run, while googletest builds a new fixture, and so new axes, for each test.
    void plot(double XMAX, double YMAX, std::vector<double> H, std::vector<double> G) {
        drawVariogramPlot(graphics, state, 0.0, XMAX, 0.0, YMAX, H, G, P, kSpherical);
    }
    static constexpr std::int32_t kSpherical = 1;
    // Calls pile up here until clear(), so a test that looks at its second plot by position clears
    // the first one away.
    RecordingGraphics graphics;
    PlotGammaState state;
    kestro::fit::FittingVector P;
};

// Distances to 100 give x axis 0..120 by 12; gamma to 2 gives 0..2.5 by 0.25.
TEST_F(GammaPlot, FirstCallSetsAxesAreaLabelsAndFrame) {
    plot(100, 2, {10, 50}, {0.5, 1.0});
    const auto& calls = graphics.calls;
    expectCall(calls[0], Draw::viewport, {65, 15, 460, 475});
    // The window reaches one step beyond the axes on each side: 0 - 12 and 120 + 12 across, 0 -
    // 0.25 and 2.5 + 0.25 upwards. The ticks and labels are laid out from the same steps.
    expectCall(calls[1], Draw::window, {-12, -0.25, 132, 2.75});
    EXPECT_EQ(calls[2].kind, Draw::clear);
    EXPECT_TRUE(isPalette(calls[3].colour, 15));
    EXPECT_TRUE(hasText(graphics, 15, 1, "Gamma"));
    EXPECT_TRUE(hasText(graphics, 28, 1, "       0.0"));
    EXPECT_TRUE(hasText(graphics, 4, 1, "       2.5"));
    EXPECT_TRUE(hasText(graphics, 30, 27, "Distance"));
    EXPECT_TRUE(hasText(graphics, 29, 2, "       0.0"));
    EXPECT_TRUE(hasText(graphics, 29, 48, "     120.0"));

    // The frame: a move to (0, 0) and four lines round it, in white.
    std::size_t at = 0;
    while (calls[at].kind != Draw::move) ++at;
    // From here the calls are checked by their distance from this move, so the order of drawing is
    // part of what is tested: the frame takes places 0 to 4, the bottom ticks 5 to 24 and the left
    // ticks 25 to 44.
    expectCall(calls[at], Draw::move, {0, 0});
    expectCall(calls[at + 1], Draw::line, {120, 0});
    expectCall(calls[at + 2], Draw::line, {120, 2.5});
    expectCall(calls[at + 3], Draw::line, {0, 2.5});
    expectCall(calls[at + 4], Draw::line, {0, 0});
    EXPECT_TRUE(isPalette(calls[at + 4].colour, 15));

    // Ten ticks on each axis: tx = 1.14 x 12 / 10, ty = 0.25 / 10.
    const double tx = 1.368, ty = 0.025;
    // The axes have eleven tick positions but ten ticks are drawn, at 0 to 108 across; the
    // eleventh, at 120, would fall on the frame's own side.
    for (int i = 0; i < 10; ++i) {
        expectCall(calls[at + 5 + 2 * i], Draw::move, {12.0 * i, -ty});
        expectCall(calls[at + 6 + 2 * i], Draw::line, {12.0 * i, ty});
        expectCall(calls[at + 25 + 2 * i], Draw::move, {-tx, 0.25 * i});
        expectCall(calls[at + 26 + 2 * i], Draw::line, {tx, 0.25 * i});
    }
    // The data squares.
    const auto squares = graphics.of(Draw::rectangle);
    ASSERT_EQ(squares.size(), 2u);
    // A data square has the ticks' half-sizes, tx across and ty upwards, about its point (10,
    // 0.5).
    expectCall(squares[0], Draw::rectangle, {10 - tx, 0.5 - ty, 10 + tx, 0.5 + ty});
    EXPECT_FALSE(squares[0].filled);
    EXPECT_TRUE(isPalette(squares[0].colour, 15));
}

TEST_F(GammaPlot, SmallDistancesGetTwoDecimalsAndTheGammaTopItsTickFormat) {
    plot(2, 0.05, {}, {});
    // 0..2.2 by 11 ticks gives 0..2.5; 0..0.055 gives 0..0.06.
    EXPECT_TRUE(hasText(graphics, 29, 48, "      2.50"));
    // The two axes choose their decimals differently: 2.5 as a distance is written 2.50, while 2.5
    // as the top of the gamma axis is written 2.5 in the test above. Here the gamma top 0.06 gets
    // three decimals.
    EXPECT_TRUE(hasText(graphics, 4, 1, "     0.060"));
}

// Data beyond the axes and curve points above yhi are left out; a skipped
// point moves no pen, so the curve goes on from the last point drawn.
TEST_F(GammaPlot, PointsBeyondTheAxesAreSkipped) {
    // The first pair is too high (3.0 above 2.5) and the second too far (130 beyond 120), so each
    // limit drops one point by itself.
    plot(100, 2, {10, 130, 20, 120}, {3.0, 1.0, 2.5, 2.5});
    const auto squares = graphics.of(Draw::rectangle);
    ASSERT_EQ(squares.size(), 2u);  // (20, 2.5) and (120, 2.5) lie on the axes' ends
    EXPECT_NEAR(squares[0].values[0], 20 - 1.368, 1e-9);
    EXPECT_NEAR(squares[1].values[0], 120 - 1.368, 1e-9);

    // Curve: x = j x 120/51 for j = 1..50; a sill of 5 passes 2.5 where
    // 1.5u - 0.5u^3 = 0.5 (u = h/50), at u = 2 cos 80 deg = 0.3473, h = 17.36:
    // j = 1..7 are drawn.
    graphics.clear();
    // The state still holds the axes 0..120 by 0..2.5, so raising the sill to 5 pushes most of the
    // curve out of the top without changing the scale.
    P.values = {0.0, 50.0, 5.0, 0.0, 0.0};
    plot(100, 2, {}, {});
    std::size_t curveStart = 0;
    // The loop runs to the end and keeps the last switch to colour 10, which is where the curve
    // begins. Call 0 is the viewport, so a curveStart of 0 means that no such switch was found.
    for (std::size_t i = 0; i < graphics.calls.size(); ++i)
        if (graphics.calls[i].kind == Draw::colour && isPalette(graphics.calls[i].colour, 10))
            curveStart = i;
    ASSERT_GT(curveStart, 0u);
    const std::vector<DrawCall> curve(graphics.calls.begin() + static_cast<long>(curveStart) + 1,
                                      graphics.calls.end());
    // One move and seven lines. At j = 7, h is 16.47 and the curve is at 2.38; at j = 8, h is
    // 18.82 and it is at 2.69, above 2.5. From there on it stays above the axis, so nothing more
    // is drawn.
    ASSERT_EQ(curve.size(), 8u);
    expectCall(curve[0], Draw::move, {0, 0});
    for (int j = 1; j <= 7; ++j) {
        const double x = j * 120.0 / 51.0;
        const double u = x / 50.0;
        expectCall(curve[static_cast<std::size_t>(j)], Draw::line, {x, 5.0 * (1.5 * u - 0.5 * u * u * u)}, 1e-9);
    }
}

TEST_F(GammaPlot, LaterCallsKeepTheFirstAxes) {
    plot(100, 2, {}, {});
    graphics.clear();
    // Drawn on axes of its own, this call would need a far wider window. With the first axes kept,
    // (500, 40) lies outside and gets no square, though the labels are written again with the old
    // ends.
    plot(1000, 50, {500}, {40});  // a later, larger variogram
    expectCall(graphics.calls[1], Draw::window, {-12, -0.25, 132, 2.75});
    EXPECT_TRUE(graphics.of(Draw::rectangle).empty());
    EXPECT_TRUE(hasText(graphics, 29, 48, "     120.0"));
}

TEST_F(GammaPlot, AModelWithoutValuesDrawsNoCurve) {
    drawVariogramPlot(graphics, state, 0.0, 100, 0.0, 2, std::vector<double>{}, std::vector<double>{}, P, 42);
    ASSERT_FALSE(graphics.calls.empty());
    // A line drawn for the curve would come after this move, so a move in last place shows that
    // none was drawn.
    EXPECT_EQ(graphics.calls.back().kind, Draw::move);  // the curve's start only
}

// ---------------------------------------------------------------- neighbourhood plot

TEST(NeighbourhoodPlot, FrameNeighboursAndPoint) {
    RecordingGraphics graphics;
    NeighbourhoodPlotState state;
    const std::vector<float> x{10, 20}, y{5, 40};
    // 0..100 x 0..50: wide, so y widens to 25 -+ 50/1.1.
    drawNeighbourhood(graphics, state, 0, 100, 0, 50, 30, 20, x, y);
    const auto& calls = graphics.calls;
    const double half = 50.0 / 1.1;
    expectCall(calls[0], Draw::viewport, {480, 2, 766, 262});
    // The margin is a twentieth of the frame on each side: 100 / 20 = 5 across, and 2 x half / 20
    // = 0.1 x half upwards. The looser tolerance allows for coordinates held as 32-bit reals.
    expectCall(calls[1], Draw::window, {-5, 25 - half - 0.1 * half, 105, 25 + half + 0.1 * half}, 1e-4);
    EXPECT_EQ(calls[2].kind, Draw::clear);
    expectCall(calls[4], Draw::rectangle, {0, 25 - half, 100, 25 + half}, 1e-4);
    EXPECT_FALSE(calls[4].filled);
    EXPECT_TRUE(isPalette(calls[4].colour, 14));

    // The marker's height comes from the height asked for, 50, and not from the widened frame: 1.1
    // x 50 / 80 = 0.6875, against a half-width of 100 / 80 = 1.25.
    const double rx = 100.0 / 80, ry = 1.1 * 50 / 80;
    const auto ellipses = graphics.of(Draw::ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    expectCall(ellipses[1], Draw::ellipse, {20 - rx, 40 - ry, 20 + rx, 40 + ry}, 1e-5);
    EXPECT_FALSE(ellipses[1].filled);
    EXPECT_TRUE(isPalette(ellipses[1].colour, 13));
    ASSERT_FALSE(calls.empty());
    // The estimated point is drawn after the neighbours, so it stays visible where a neighbour's
    // marker overlaps it.
    const DrawCall point = calls.back();
    expectCall(point, Draw::rectangle, {30 - rx, 20 - ry, 30 + rx, 20 + ry}, 1e-5);
    EXPECT_TRUE(point.filled);
    EXPECT_TRUE(isPalette(point.colour, 11));
}

// Markers more than five times taller than wide make the next call's
// heights use 65 in place of 80.
TEST(NeighbourhoodPlot, ElongatedMarkersChangeTheNextCallsHeight) {
    RecordingGraphics graphics;
    NeighbourhoodPlotState state;
    const std::vector<float> none;
    // The first call gives rx = 10 / 80 = 0.125 and ry = 110 / 80 = 1.375, eleven times as tall as
    // wide. That is past the limit of five, but it takes effect through the state at the next
    // call, where ry becomes 110 / 65 = 1.69.
    drawNeighbourhood(graphics, state, 0, 10, 0, 100, 5, 50, none, none);
    EXPECT_NEAR(state.rx, 0.125, 1e-7);
    EXPECT_NEAR(state.ry, 110.0 / 80, 1e-6);
    drawNeighbourhood(graphics, state, 0, 10, 0, 100, 5, 50, none, none);
    EXPECT_NEAR(state.ry, 110.0 / 65, 1e-6);
    ASSERT_FALSE(graphics.calls.empty());
    expectCall(graphics.calls.back(), Draw::rectangle, {5 - 0.125, 50 - 110.0 / 65, 5 + 0.125, 50 + 110.0 / 65}, 1e-5);

    // The counter-case: rx = 0.125 and ry = 0.1375 are nearly equal, so a second call with the
    // same state still divides by 80.
    NeighbourhoodPlotState square;
    drawNeighbourhood(graphics, square, 0, 10, 0, 10, 5, 5, none, none);
    drawNeighbourhood(graphics, square, 0, 10, 0, 10, 5, 5, none, none);
    EXPECT_NEAR(square.ry, 11.0 / 80, 1e-7);
}

// ---------------------------------------------------------------- map

// The rectangle 0..20 x 0..10 with a colour range 0..10: nice limits 0.8..8.8.
class MapPlot : public ::testing::Test {
protected:
    // ZLO and ZHI are changed by the first point drawn, so later calls in a test pass the nice
    // limits and not the 0..10 they started from.
    void point(float PX, float PY, float V, std::int32_t NCOL = 9) {
        drawMapPoint(graphics, state, 0, 20, 0, 10, PX, PY, V, ZLO, ZHI, NCOL);
    }
    RecordingGraphics graphics;
    MapPlotState state;
    float ZLO = 0, ZHI = 10;
};

TEST_F(MapPlot, FirstPointSetsTheRangeAndDrawsTheLegend) {
    point(10, 5, 4.8f);
    EXPECT_NEAR(ZLO, 0.8, 1e-6);
    EXPECT_NEAR(ZHI, 8.8, 1e-5);

    const auto& calls = graphics.calls;
    expectCall(calls[0], Draw::viewport, {480, 532, 760, 556});
    // The legend's world runs from 1 to 255 across, so the disc of colour i stands at x = i and
    // needs no further scaling.
    expectCall(calls[1], Draw::window, {1, 1, 255, 5});
    const auto ellipses = graphics.of(Draw::ellipse);
    ASSERT_EQ(ellipses.size(), 256u);  // the legend's 255 and the point
    expectCall(ellipses[0], Draw::ellipse, {1, 1, 1.5, 4});
    expectCall(ellipses[254], Draw::ellipse, {255, 1, 255.5, 4});
    EXPECT_TRUE(ellipses[0].filled);
    EXPECT_TRUE(isRgb(ellipses[0].colour, 255, 4, 0));
    EXPECT_TRUE(isRgb(ellipses[254].colour, 0, 0, 255));
    EXPECT_TRUE(hasText(graphics, 36, 57, "      0.80"));  // below 0.9: two decimals
    EXPECT_TRUE(hasText(graphics, 36, 88, "       8.8"));

    // Then the map: 0..20 x -5/1.1 .. 15/1.1 (centre 5, half-height 10/1.1), margins of 1/20.
    const double half = 10 / 1.1;
    // The legend's viewport also starts at 480 across, so the search compares the top edge, 263,
    // as well to find the map's own viewport.
    std::size_t at = 0;
    while (!(calls[at].kind == Draw::viewport && calls[at].values[0] == 480 && calls[at].values[1] == 263)) ++at;
    expectCall(calls[at], Draw::viewport, {480, 263, 766, 523});
    expectCall(calls[at + 1], Draw::window, {-1, 5 - 1.1 * half, 21, 5 + 1.1 * half}, 1e-5);
    expectCall(calls[at + 3], Draw::rectangle, {0, 5 - half, 20, 5 + half}, 1e-5);
    EXPECT_TRUE(isPalette(calls[at + 3].colour, 14));
    // 4.8 in 0.8..8.8 is half way: colour 127; 9 columns give discs of 1/60.
    ASSERT_FALSE(calls.empty());
    const DrawCall disc = calls.back();
    // As with the neighbourhood markers, the disc's height is taken from the 10 asked for and not
    // from the widened frame's 18.18.
    expectCall(disc, Draw::ellipse, {10 - 20.0 / 60, 5 - 10.0 / 60, 10 + 20.0 / 60, 5 + 10.0 / 60}, 1e-6);
    EXPECT_TRUE(disc.filled);
    const RampColour middle = rampColour(127);
    EXPECT_TRUE(isRgb(disc.colour, middle.red, middle.green, middle.blue));
}

TEST_F(MapPlot, LaterPointsKeepLegendFrameAndDiscs) {
    point(10, 5, 4.8f);
    graphics.clear();
    // The value 100 lies far above 8.8 and takes the last colour, blue. A first point with 500
    // columns would divide by 200; here the disc keeps the 60 set by the first call.
    point(2, 3, 100, 500);  // the column count counts only at the first point
    EXPECT_TRUE(graphics.of(Draw::text).empty());
    // There is no clear among the six, so the points drawn earlier stay on the map.
    ASSERT_EQ(graphics.calls.size(), 6u);  // viewport, window, colour, frame, colour, disc
    ASSERT_FALSE(graphics.calls.empty());
    const DrawCall disc = graphics.calls.back();
    expectCall(disc, Draw::ellipse, {2 - 20.0 / 60, 3 - 10.0 / 60, 2 + 20.0 / 60, 3 + 10.0 / 60}, 1e-6);
    EXPECT_TRUE(isRgb(disc.colour, 0, 0, 255));
    EXPECT_NEAR(ZLO, 0.8, 1e-6);
}

TEST_F(MapPlot, DiscSizeFollowsTheColumnCount) {
    // The divisor goes up in steps, at 100 and at 300 columns, and the rows sit on both sides of
    // each step. Each row needs its own state, because the disc size is fixed by the first point
    // drawn with it.
    const struct {
        std::int32_t NCOL;
        double divisor;
    } cases[] = {{99, 60}, {100, 100}, {299, 100}, {300, 200}};
    for (const auto& c : cases) {
        RecordingGraphics fresh;
        MapPlotState fresher;
        float low = 0, high = 10;
        drawMapPoint(fresh, fresher, 0, 20, 0, 10, 1, 1, 5, low, high, c.NCOL);
        EXPECT_NEAR(fresher.rx, 20 / c.divisor, 1e-6) << c.NCOL;
        EXPECT_NEAR(fresher.ry, 10 / c.divisor, 1e-6) << c.NCOL;
    }
}

// A colour range of one value widens from 0 and the map still draws.
TEST_F(MapPlot, NearlyConstantRangeIsWidened) {
    // The ends differ by about 0.00001, which is still two distinct 32-bit values, so this tests a
    // nearly constant range and not an exactly equal pair.
    ZLO = 5;
    ZHI = 5.00001f;
    point(1, 1, 5);
    EXPECT_EQ(ZLO, 0.0f);
    EXPECT_NEAR(ZHI, 5.0, 1e-6);
    ASSERT_FALSE(graphics.calls.empty());
    EXPECT_TRUE(isRgb(graphics.calls.back().colour, 0, 0, 255));  // 5 at the top: 255
}

// ---------------------------------------------------------------- the run's side

class RunPlots : public ::testing::Test {
protected:
    RunPlots() : run(session) {
        run.prediction.interpolation = {0, 100, 0, 50};
        run.prediction.mapColumns = 9;
        run.statistics.colourLow = 0;
        run.statistics.colourHigh = 10;
    }
    // The session is declared before the run, which is built from it: members are constructed in
    // this order and destroyed in the reverse one, so the session outlives the run.
    kestro::ui::testing::FakeSession session;
    RunContext run;
    RecordingGraphics graphics;
};

TEST_F(RunPlots, GraphicsWindowOpensWhenEitherPlotIsOn) {
    const struct {
        bool graph, map, open;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        // Cleared for each row, since a window left from the row before would hide a call that
        // opened none.
        run.plotWindow = nullptr;
        run.switches.graph = c.graph;
        run.switches.map = c.map;
        EXPECT_EQ(openGraphicsWindow(run), Flow::Continue);
        EXPECT_EQ(run.plotWindow != nullptr, c.open);
    }
}

// Stands in for the local fit: it notes how many neighbours arrived and answers with fitted =
// true, which the hooks do not answer by themselves. So both directions of the forwarding can be
// seen.
class LocalFitRecorder final : public NeighbourhoodHooks {
public:
    void plotNeighbourhood(float, float, const NeighbourhoodCopy&) override {}
    LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend*) override {
        seen = neighbours.size();
        LocalFit fit;
        fit.fitted = true;
        return fit;
    }
    std::size_t seen = 0;
};

TEST_F(RunPlots, HooksPlotWithMapsOnAndPassTheLocalFitOn) {
    run.plotWindow = &graphics;
    const std::vector<float> x{1, 2}, y{3, 4}, z{5, 6};
    const NeighbourhoodCopy copy{x, y, z};

    run.switches.map = false;
    RunNeighbourhoodHooks quiet(run);
    // With maps off the call must draw nothing, although a plot window is present.
    quiet.plotNeighbourhood(1, 1, copy);
    EXPECT_TRUE(graphics.calls.empty());
    EXPECT_FALSE(quiet.fitLocalVariogram(copy, nullptr).fitted);  // nothing to fit with yet

    run.switches.map = true;
    RunNeighbourhoodHooks hooks(run);
    hooks.plotNeighbourhood(1, 1, copy);
    EXPECT_EQ(graphics.of(Draw::ellipse).size(), 2u);
    expectCall(graphics.calls[0], Draw::viewport, {480, 2, 766, 262});

    LocalFitRecorder local;
    hooks.setLocalFit(&local);
    EXPECT_TRUE(hooks.fitLocalVariogram(copy, nullptr).fitted);
    EXPECT_EQ(local.seen, 2u);
}

TEST_F(RunPlots, MapPointsOnlyWithMapsOnAndTheRangeKeptByTheRun) {
    run.plotWindow = &graphics;
    plotMapPoint(run, 1, 1, 5);
    EXPECT_TRUE(graphics.calls.empty());
    run.switches.map = true;
    plotMapPoint(run, 1, 1, 5);
    EXPECT_FALSE(graphics.calls.empty());
    // The run's colour range started at 0..10, so finding 0.8..8.8 here shows that the nice limits
    // were written back to the run's statistics and not to a copy.
    EXPECT_NEAR(run.statistics.colourLow, 0.8, 1e-6);
    EXPECT_NEAR(run.statistics.colourHigh, 8.8, 1e-5);
}
