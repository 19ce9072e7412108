// The colour table of the result maps and the workbench's pair counts, and
// the index a value takes in it, against hand-worked values.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "frontend/common/drawing/colour_table.hpp"

using namespace kestro::frontend;

namespace {

TEST(ColourTable, RunsFromRedThroughGreenToBlue) {
    struct Row {
        int index;
        Rgb colour;
    };
    const std::vector<Row> rows = {
        {1, {255, 4, 0}},     {32, {255, 128, 0}},  {64, {255, 255, 0}},  {96, {126, 255, 0}}, {128, {0, 255, 2}},
        {160, {0, 255, 130}}, {191, {0, 255, 255}}, {224, {0, 124, 255}}, {255, {0, 0, 255}},
    };
    const ColourTable table = ColourTable::computed();
    const ColourTable reversed = ColourTable::painting(true);
    for (const Row& row : rows) {
        const Rgb& got = table[row.index];
        EXPECT_EQ(got, row.colour) << "row " << row.index << ": " << int(got.red) << ' ' << int(got.green) << ' '
                                   << int(got.blue);
        EXPECT_EQ(reversed[256 - row.index], row.colour) << row.index;
    }
    EXPECT_EQ(ColourTable::painting(false)[1], table[1]);
}

TEST(ColourIndex, LowValuesTakeTheFirstEntriesAndTheEndsClamp) {
    struct Case {
        double value;
        int index;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {0, 1},     {-5, 1},     {0.5, 127}, {1, 255},   {2, 255},  {0.999, 254},
        {0.004, 1}, {0.0079, 2}, {nan, 1},   {inf, 255}, {-inf, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(colourIndex(c.value, 0, 1), c.index) << c.value;
    // A scale without extent never divides by zero into an integer.
    EXPECT_EQ(colourIndex(3, 3, 3), 1);
    EXPECT_EQ(colourIndex(4, 3, 3), 255);
}

}  // namespace
