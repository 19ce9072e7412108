/*
 * Checks where TextGrid puts lines and placed text, and what scrolling, typed input and shrinking
 * leave on it, with no window needed. Each test writes to a small grid and compares its rows,
 * mostly through screen(). Rows and columns given to writeAt count from 1 on the screen, while
 * view counts lines from 0 with the scrollback first.
 */
#include "platform/window/text_grid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kestro::window::TextGrid;

namespace {

// The screen's rows, trailing blanks removed.
std::vector<std::string> screen(const TextGrid& grid) {
    // Asks for no lines, only for scrolledLines, which is also the index of the screen's first row
    // in the second call.
    const auto state = grid.view(0, 0);
    auto view = grid.view(state.scrolledLines, grid.rows());
    // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    for (std::string& line : view.lines) line.erase(line.find_last_not_of(' ') + 1);
    return view.lines;
}

using Screen = std::vector<std::string>;

TEST(TextGrid, LinesFillRowsFromTheTop) {
    TextGrid grid(4, 20);
    grid.writeLine(" first");
    grid.writeLine("");
    grid.writeLine(" third");
    EXPECT_EQ(screen(grid), (Screen{" first", "", " third", ""}));
}

TEST(TextGrid, TextAtAPositionOverwritesOnlyItsColumns) {
    TextGrid grid(3, 20);
    grid.writeLine("abcdefgh");
    grid.writeAt(1, 3, "XY");
    grid.writeAt(2, 5, "z");
    EXPECT_EQ(screen(grid), (Screen{"abXYefgh", "    z", ""}));
}

// A line written after text placed at a position starts on the next row; a
// bare positioning call moves where the next line goes.
TEST(TextGrid, LineAfterPlacedTextStartsOnTheFollowingRow) {
    TextGrid grid(5, 60);
    grid.writeLine("one");
    grid.writeLine("two");
    grid.writeLine("three");
    grid.writeAt(1, 1, "  Kriging point 1");
    grid.writeAt(2, 1, std::string(10, ' '));
    grid.writeLine("progress");
    // The placed blanks on row 2 wiped "two" and sent "progress" to row 3, over "three". This
    // empty text makes row 5 itself the next line's place, not the row after it.
    grid.writeAt(5, 1, "");
    grid.writeLine("bottom");
    EXPECT_EQ(screen(grid), (Screen{"  Kriging point 1", "", "progress", "", "bottom"}));
}

TEST(TextGrid, LinesPastTheBottomScrollIntoTheScrollback) {
    TextGrid grid(3, 10);
    for (int i = 1; i <= 5; ++i) grid.writeLine(std::to_string(i));
    EXPECT_EQ(screen(grid), (Screen{"3", "4", "5"}));
    const auto all = grid.view(0, 10);
    EXPECT_EQ(all.scrolledLines, 2u);
    EXPECT_EQ(all.lines, (Screen{"1", "2", "3", "4", "5"}));
    // Row 1 now means the screen's first row, not the buffer's.
    grid.writeAt(1, 1, "x");
    EXPECT_EQ(screen(grid), (Screen{"x", "4", "5"}));
}

TEST(TextGrid, ScrollbackKeepsOnlyItsLimit) {
    // Of ten lines the screen holds 8 to 10 and the scrollback its limit of two, 6 and 7; 1 to 5
    // are dropped.
    TextGrid grid(3, 10, 2);
    for (int i = 1; i <= 10; ++i) grid.writeLine(std::to_string(i));
    const auto all = grid.view(0, 10);
    EXPECT_EQ(all.scrolledLines, 2u);
    EXPECT_EQ(all.lines, (Screen{"6", "7", "8", "9", "10"}));
}

TEST(TextGrid, PositionsOutsideTheScreenAreHeldAtItsEdges) {
    TextGrid grid(3, 10);
    grid.writeAt(0, -5, "a");
    // Held at row 3, column 10, hence the nine blanks before "b".
    grid.writeAt(99, 500, "b");
    EXPECT_EQ(screen(grid), (Screen{"a", "", "         b"}));
}

TEST(TextGrid, EmbeddedLineEndsAndControlCharactersKeepTheGrid) {
    TextGrid grid(4, 20);
    grid.writeLine("a\nb");
    grid.writeLine("c\td");
    EXPECT_EQ(screen(grid), (Screen{"a", "b", "c d", ""}));
}

TEST(TextGrid, TypedInputStartsOnAFreshLineAndStaysShown) {
    TextGrid grid(5, 40);
    grid.writeLine(" Please enter the name of a control file");
    const auto [row, column] = grid.beginInput();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
    grid.commitInput("control.txt");
    grid.writeLine(" next");
    EXPECT_EQ(screen(grid),
              (Screen{" Please enter the name of a control file", "control.txt", " next", "", ""}));
}

TEST(TextGrid, ShrinkingWithTheCursorAtTheBottomKeepsTheLatestLines) {
    TextGrid grid(4, 10);
    for (int i = 1; i <= 4; ++i) grid.writeLine(std::to_string(i));
    grid.resize(2, 10);
    EXPECT_EQ(screen(grid), (Screen{"3", "4"}));
    // The cursor is still at the bottom after the shrink, so this line scrolls "3" off the screen.
    grid.writeLine("5");
    EXPECT_EQ(screen(grid), (Screen{"4", "5"}));
}

}  // namespace
