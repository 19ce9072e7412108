// The grid dialog's request without a window: the checks before gridfence
// starts, the lines of "gengrid", and the report of a failed run.
#include <gtest/gtest.h>

#include <string>

#include "frontend/grid/request/grid_request.hpp"

using namespace kestro::frontend;

namespace {

// Besides plain numbers the table holds the edges of the syntax: "1d1" has an exponent written
// with d, "1E" has an exponent without digits, and "1e400" is too large for a double.
TEST(GridRequestTest, TheSpacingMustBeOnePositiveNumber) {
    const struct {
        const char* spacing;
        bool accepted;
    } cases[] = {
        {"25", true},     {" 25 ", true},  {"2.5E1", true}, {".5", true},   {"1d1", true},
        {"25, 30", true},  // gridfence reads the first value of the line
        {"0", false},     {"-5", false},   {"", false},     {"  ", false},  {"abc", false},
        {"25abc", false},  // not a number as gridfence reads one
        {"1e400", false}, {"1E", false},   {"0.0", false},  {"+3", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isPositiveSpacing(c.spacing), c.accepted) << '"' << c.spacing << '"';
}

// When several things are wrong, only the first in the order boundary, spacing, grid file and name
// form is reported.
TEST(GridRequestTest, TheChecksInOrder) {
    EXPECT_EQ(gridRequestError({"25", "grid.txt", ""}), std::string(grid_text::noBoundary));
    // Both the spacing and the boundary are wrong here, and the boundary is the one named.
    EXPECT_EQ(gridRequestError({"-1", "grid.txt", ""}), std::string(grid_text::noBoundary));
    const auto badSpacing = gridRequestError({"-1", "grid.txt", "boundary.txt"});
    ASSERT_TRUE(badSpacing);
    EXPECT_NE(badSpacing->find("\"-1\" is not a positive number"), std::string::npos) << *badSpacing;
    EXPECT_TRUE(gridRequestError({"25", "", "boundary.txt"}));
    // Both names are exactly at the limit, which still counts as fitting.
    EXPECT_EQ(gridRequestError({"25", std::string(200, 'g'), std::string(200, 'b')}), std::nullopt);
    const auto longName = gridRequestError({"25", std::string(201, 'g'), "b"});
    ASSERT_TRUE(longName);
    // The message says which of the two names is too long.
    EXPECT_NE(longName->find("grid file name is longer than 200"), std::string::npos) << *longName;
    EXPECT_TRUE(gridRequestError({"25", "g", std::string(201, 'b')}));
    // A line break is refused in a file name and, below, in the spacing, since either would add a
    // line to the request.
    EXPECT_TRUE(gridRequestError({"25", "g\nh", "b"}));
    EXPECT_TRUE(gridRequestError({"25\n", "g", "b"}));
    EXPECT_EQ(gridRequestError({"25", "/data/grid.txt", "/data/boundary.txt"}), std::nullopt);
}

// The blanks around " 25 " and the one inside the file name must come through unchanged.
TEST(GridRequestTest, GengridHoldsTheThreeTextsAsTheyStand) {
    EXPECT_EQ(gridRequestLines({" 25 ", "/data/my grid.txt", "boundary"}),
              (std::vector<std::string>{" 25 ", "/data/my grid.txt", "boundary"}));
}

TEST(GridRequestTest, WhatGridfencePrintedIsShownWithoutItsProgress) {
    // The padding after the name is trimmed, and the prompt on the next line is dropped.
    EXPECT_EQ(gridfenceReport(" Error cannot find boundary file ../data/b.txt      \nPress Enter to continue.\n"),
              "Error cannot find boundary file ../data/b.txt");
    // The blank line disappears, and the three progress records share one line whose last piece,
    // "+ 100 %", is recognised and dropped, leaving the two real lines.
    EXPECT_EQ(gridfenceReport(" Generating grid\n \n\r+   1 %\r+  50 %\r+ 100 %\n Error cannot write grid file ..g\n"),
              "Generating grid\nError cannot write grid file ..g");
    EXPECT_EQ(gridfenceReport(""), "");

    const std::string message =
        gridFailureMessage("/data/grid.txt", "ended with exit code 1", " Error, boundary should be < 3000 points\n");
    // The whole text is compared, so that the line ends between its parts are tested too.
    EXPECT_EQ(message,
              "The grid generator did not write the grid file /data/grid.txt (it ended with exit code 1).\n"
              "It printed:\nError, boundary should be < 3000 points\n"
              "The main window's grid settings are unchanged.");
    // Without output the sentence continues on the first line instead of starting a list of
    // printed lines.
    EXPECT_EQ(gridFailureMessage("g", "crashed", ""),
              "The grid generator did not write the grid file g (it crashed). It printed nothing.\n"
              "The main window's grid settings are unchanged.");
}

}  // namespace
