/*
 * Draws shapes, lines and text on a GraphicsCanvas and checks the resulting pixels, either against
 * fixed colours or against a second canvas that reached the same picture by a simpler route. The
 * later tests also follow the changed area that copyChangesInto hands to a window's own image. A
 * global test environment holds the GUI application for the whole run, because the text tests need
 * fonts.
 */
#include "platform/window/graphics_canvas.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <limits>
#include <memory>

using kestro::ui::Colour;
using kestro::window::GraphicsCanvas;

namespace {

// Text needs fonts, and fonts need the GUI application (offscreen in tests).
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    // QGuiApplication keeps references to the argument count and array, so these are static and
    // outlive it.
    void SetUp() override {
        static int argumentCount = 1;
        static char name[] = "graphics_canvas_test";
        static char* arguments[] = {name, nullptr};
        m_application = std::make_unique<QGuiApplication>(argumentCount, arguments);
    }
    // The application goes here, after the last test but before main returns, rather than during
    // static destruction.
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_application;
};
// The initializer registers the environment before main starts running tests. googletest takes
// ownership of the object, so nothing here may delete it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

const QRgb black = qRgb(0, 0, 0);

TEST(GraphicsCanvas, DrawingAreaHoldsThePlotsAndTheTextGrid) {
    // Text cells are 8 by 16 pixels: 105 columns and 40 rows give 840 by 640. 20 columns and 10
    // rows would need only 160 by 160, so the minimum of 767 by 557 applies.
    EXPECT_EQ(GraphicsCanvas(40, 105).size(), QSize(840, 640));
    // A small text size still gives the plots' area.
    EXPECT_EQ(GraphicsCanvas(10, 20).size(), QSize(767, 557));
    const QImage blank = GraphicsCanvas(40, 105).snapshot();
    EXPECT_EQ(blank.pixel(0, 0), black);
    EXPECT_EQ(blank.pixel(839, 639), black);
}

TEST(GraphicsCanvas, FilledEllipseCoversItsCentreNotItsCorners) {
    GraphicsCanvas canvas(40, 105);
    // Viewport and window both span 0 to 99, making one world unit one pixel, with y turned upward
    // by the window.
    canvas.setViewport(0, 0, 99, 99);
    canvas.setWindow(0.0, 0.0, 99.0, 99.0);
    canvas.setColour(Colour::rgb(12, 34, 56));
    canvas.ellipse(10.0, 10.0, 50.0, 30.0, true);
    const QImage picture = canvas.snapshot();
    // World y = 20 is pixel row 99 - 20 = 79; x = 30 is column 30.
    EXPECT_EQ(picture.pixel(30, 79), qRgb(12, 34, 56));
    // Pixel (11, 70) is world (11, 29), inside the bounding box but off the ellipse: (19/20)² +
    // (9/10)² is about 1.71, more than 1. Pixel (49, 88) is the opposite corner, and row 65 is
    // world y = 34, above the top at 30.
    EXPECT_EQ(picture.pixel(11, 70), black);
    EXPECT_EQ(picture.pixel(49, 88), black);
    EXPECT_EQ(picture.pixel(30, 65), black);
}

TEST(GraphicsCanvas, OutlineRectangleLeavesItsInsideAndIncludesBothCorners) {
    GraphicsCanvas canvas(40, 105);
    canvas.setColour(Colour::palette(15));
    // No world window: pixels from the viewport's corner, y downward.
    canvas.setViewport(100, 100, 300, 300);
    canvas.rectangle(10.0, 20.0, 30.0, 40.0, false);
    const QImage picture = canvas.snapshot();
    const QRgb white = qRgb(255, 255, 255);
    // Offsets from the viewport's corner at (100, 100) put the rectangle's corners on (110, 120)
    // and (130, 140). Column 131 and row 141 are the first pixels beyond it.
    EXPECT_EQ(picture.pixel(110, 120), white);
    EXPECT_EQ(picture.pixel(130, 140), white);
    EXPECT_EQ(picture.pixel(120, 120), white);
    EXPECT_EQ(picture.pixel(120, 130), black);
    EXPECT_EQ(picture.pixel(131, 130), black);
    EXPECT_EQ(picture.pixel(120, 141), black);
}

TEST(GraphicsCanvas, DrawingStaysInsideTheViewportAndClearingClearsOnlyIt) {
    GraphicsCanvas canvas(40, 105);
    canvas.setColour(Colour::palette(14));
    canvas.rectangle(0.0, 0.0, 839.0, 639.0, true);
    canvas.setViewport(200, 100, 299, 199);
    canvas.clearViewport();
    canvas.setColour(Colour::palette(10));
    canvas.setWindow(0.0, 0.0, 1.0, 1.0);
    // With a window of 0 to 1 this reaches hundreds of pixels past the viewport on each side.
    // Yellow surviving at columns 199 and 300 and at row 99 shows that neither the clearing nor
    // this fill crossed the edge.
    canvas.rectangle(-5.0, -5.0, 5.0, 5.0, true);
    const QImage picture = canvas.snapshot();
    const QRgb yellow = qRgb(255, 255, 85);
    const QRgb lightGreen = qRgb(85, 255, 85);
    EXPECT_EQ(picture.pixel(250, 150), lightGreen);
    EXPECT_EQ(picture.pixel(200, 100), lightGreen);
    EXPECT_EQ(picture.pixel(299, 199), lightGreen);
    EXPECT_EQ(picture.pixel(199, 150), yellow);
    EXPECT_EQ(picture.pixel(300, 150), yellow);
    EXPECT_EQ(picture.pixel(250, 99), yellow);
}

// A far-away end point is cut in floating point, so the line keeps its slope.
TEST(GraphicsCanvas, LineToAFarPointKeepsItsDirection) {
    GraphicsCanvas canvas(40, 105);
    canvas.setColour(Colour::palette(15));
    canvas.moveTo(0.0, 0.0);
    // The slope is 2, so the line passes through (50, 100). Clamping both coordinates to one limit
    // would give the diagonal through (100, 100) instead, which is why that pixel must stay black.
    canvas.lineTo(1.0e12, 2.0e12);
    canvas.moveTo(10.0, 10.0);
    // Neither a NaN end point nor the zero-width window set next gives a usable pixel position.
    // The calls must return and leave the two checked pixels as they were.
    canvas.lineTo(std::numeric_limits<double>::quiet_NaN(), 5.0);
    canvas.setWindow(0.0, 0.0, 0.0, 1.0);
    canvas.lineTo(3.0, 4.0);
    const QImage picture = canvas.snapshot();
    EXPECT_EQ(picture.pixel(50, 100), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(100, 100), black);
}

// Text rewritten in place, and text over a shape, look as if written once
// on a clear window.
TEST(GraphicsCanvas, RewrittenTextMatchesTextWrittenOnce) {
    GraphicsCanvas once(40, 105);
    once.setColour(Colour::palette(15));
    once.textAt(1, 1, "  Kriging point          2 of         10");
    once.setColour(Colour::palette(12));
    once.textAt(3, 5, "red");

    GraphicsCanvas rewritten(40, 105);
    rewritten.setColour(Colour::palette(15));
    rewritten.textAt(1, 1, "  Kriging point          1 of         10");
    rewritten.textAt(3, 5, "red");
    rewritten.setColour(Colour::palette(4));
    // Covers pixel rows 0 to 15, all of text row 1, across its first 13 columns. The rewritten
    // line must therefore repaint the background of its cells, blanks included, as well as replace
    // the 1 with a 2.
    rewritten.rectangle(0.0, 0.0, 100.0, 15.0, true);
    rewritten.setColour(Colour::palette(15));
    rewritten.textAt(1, 1, "  Kriging point          2 of         10");
    rewritten.setColour(Colour::palette(12));
    rewritten.textAt(3, 5, "red");
    EXPECT_EQ(rewritten.snapshot(), once.snapshot());
}

TEST(GraphicsCanvas, TextLandsInItsCells) {
    GraphicsCanvas canvas(40, 105);
    canvas.setColour(Colour::palette(15));
    canvas.textAt(3, 5, "X");
    const QImage picture = canvas.snapshot();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (picture.pixel(x, y) == black) continue;
            // Rows and columns count from 1, so row 3 starts at pixel 2 * 16 = 32 and column 5 at
            // 4 * 8 = 32.
            const bool inCell = x >= 32 && x < 40 && y >= 32 && y < 48;
            (inCell ? inside : outside) += 1;
        }
    }
    // A loose lower bound, because the exact number of pixels in the glyph depends on the font.
    EXPECT_GT(inside, 4);
    EXPECT_EQ(outside, 0);
}

TEST(GraphicsCanvas, LinesPastTheLastTextRowScrollThePictureUp) {
    // With two rows, the third line pushes A off the top, moves B to row 1 and puts C in row 2.
    GraphicsCanvas scrolled(2, 105);
    scrolled.setColour(Colour::palette(15));
    scrolled.writeLine("A");
    scrolled.writeLine("B");
    scrolled.writeLine("C");

    GraphicsCanvas expected(2, 105);
    expected.setColour(Colour::palette(15));
    expected.textAt(1, 1, "B");
    expected.textAt(2, 1, "C");
    EXPECT_EQ(scrolled.snapshot(), expected.snapshot());
}

TEST(GraphicsCanvas, ChangesAreHandedOverOnce) {
    GraphicsCanvas canvas(40, 105);
    QImage shown;
    // The image starts out null, so the first copy must deliver the whole picture; the second
    // finds nothing new.
    EXPECT_EQ(canvas.copyChangesInto(shown), QRect(0, 0, 840, 640));
    EXPECT_TRUE(canvas.copyChangesInto(shown).isEmpty());
    canvas.setColour(Colour::palette(9));
    canvas.rectangle(10.0, 10.0, 20.0, 15.0, true);
    // A QRect built from two points includes both, so the changed area is 11 by 6 pixels, matching
    // the filled rectangle exactly.
    EXPECT_EQ(canvas.copyChangesInto(shown), QRect(QPoint(10, 10), QPoint(20, 15)));
    EXPECT_EQ(shown.pixel(15, 12), qRgb(85, 85, 255));
    EXPECT_FALSE(canvas.hasChanges());
}

// Every pixel a line sets is handed over, whichever way the line runs; a
// window that copied only the changes then shows the same picture.
TEST(GraphicsCanvas, ChangesHoldBothEndsOfLinesInEveryDirection) {
    const struct {
        int dx;
        int dy;
    } directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const int length : {1, 2, 17}) {
        for (const auto& direction : directions) {
            GraphicsCanvas canvas(40, 105);
            QImage shown;
            // Takes the blank picture first, so the second copy brings only the line's changed
            // area. An end pixel left out of that area would stay black in the copy and fail the
            // comparison. Leftward and upward lines matter because their end lies before their
            // start: 17 to the left runs from 400 to 383.
            canvas.copyChangesInto(shown);
            canvas.setColour(Colour::palette(14));
            canvas.moveTo(400.0, 300.0);
            canvas.lineTo(400.0 + direction.dx * length, 300.0 + direction.dy * length);
            canvas.copyChangesInto(shown);
            EXPECT_EQ(shown, canvas.snapshot())
                << "length " << length << " direction " << direction.dx << ',' << direction.dy;
        }
    }
}

// A line that only ends in a text cell still makes text written there again
// replace what the line left.
TEST(GraphicsCanvas, TextRewrittenOverTheEndOfALineLeftwardCoversIt) {
    GraphicsCanvas once(40, 105);
    once.setColour(Colour::palette(15));
    once.textAt(3, 3, "X");

    GraphicsCanvas crossed(40, 105);
    crossed.setColour(Colour::palette(15));
    crossed.textAt(3, 3, "X");
    // Row 3 covers pixel rows 32-47, column 3 pixels 16-23: the line starts
    // in column 4 and ends on the last pixel of column 3.
    crossed.setColour(Colour::palette(12));
    crossed.moveTo(30.0, 40.0);
    crossed.lineTo(23.0, 40.0);
    crossed.setColour(Colour::palette(15));
    // Same text, colour and place as the first write, so a canvas that skipped the cell as
    // unchanged would leave the line's pixel at (23, 40).
    crossed.textAt(3, 3, "X");
    // Only column 3 is compared, since the rest of the line, pixels 24 to 30, stays in column 4.
    const QRect cell(16, 32, 8, 16);
    EXPECT_EQ(crossed.snapshot().copy(cell), once.snapshot().copy(cell));
}

}  // namespace
