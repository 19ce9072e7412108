// The whole run in a scratch folder, with a console that records its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/gridfence_run.hpp"
#include "auxiliary/gridfence/testing/grid_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::gridfence::testing::Node;
using kestro::files::testing::TempFolder;
using kestro::gridfence::RunStatus;

// Keeps whole lines and progress records in two lists, so a test can compare the messages without
// percentages in between. The order between the two lists is not recorded.
class RecordingConsole : public kestro::gridfence::ConsoleSink {
public:
    // Stores a copy, since the view may point at text that is gone after the call. emplace_back is
    // needed because std::string converts from a string_view only explicitly.
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    void writeProgress(std::string_view record) override { progress.emplace_back(record); }
    std::vector<std::string> lines;
    std::vector<std::string> progress;
};

// GoogleTest builds a new fixture object for each test, so folder and console start empty every
// time. Tests that loop over a table make their own pair for each case instead.
class GridfenceRun : public ::testing::Test {
protected:
    RunStatus run() { return kestro::gridfence::runGridfence(folder.path(), console); }
    // Reads a grid file back as nodes in file order. The check is an EXPECT because an ASSERT
    // returns without a value and so does not compile in a function that returns one.
    std::vector<Node> gridNodes(const std::string& name) {
        bool wellFormed = false;
        std::vector<Node> nodes = kestro::gridfence::testing::parseGrid(folder.read(name), wellFormed);
        EXPECT_TRUE(wellFormed);
        return nodes;
    }

    TempFolder folder;
    RecordingConsole console;
};

TEST_F(GridfenceRun, WritesTheTriangleNodesAndTellsTheProgress) {
    // The CR line ends matter: if one stayed on the third line, the name looked up would be
    // "bound.txt\r", which does not exist.
    folder.write("gengrid", "5\r\ngrid.txt\r\nbound.txt\r\n");
    folder.write("bound.txt", "0,0\r\n10,0\r\n0,10\r\n");
    ASSERT_EQ(run(), RunStatus::Ok);
    // Rows run from the top down and columns from left to right. Row y = 10 holds only x = 0, row
    // 5 holds 0 and 5, row 0 holds 0, 5 and 10; (5, 5) lies on the sloping edge and counts as
    // inside.
    EXPECT_EQ(gridNodes("grid.txt"), (std::vector<Node>{{0, 10}, {0, 5}, {5, 5}, {0, 0}, {5, 0}, {10, 0}}));
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], " Generating grid");
    // npos means that the line holds nothing but spaces, or nothing at all; its length is left
    // open.
    EXPECT_EQ(console.lines[1].find_first_not_of(' '), std::string::npos);
    // One record for each of the three rows, cut down and not rounded: 2 of 3 is 66.7 and shows as
    // 66.
    EXPECT_EQ(console.progress, (std::vector<std::string>{"+  33 %", "+  66 %", "+ 100 %"}));
    // "gengrid" stays for the front end to delete; nothing else is left.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bound.txt", "gengrid", "grid.txt"}));
}

TEST_F(GridfenceRun, ReplacesAnExistingGridFile) {
    folder.write("gengrid", "10\nold.txt\nbound.txt\n");
    folder.write("bound.txt", "0 0\n10 0\n10 10\n0 10\n");
    // Six lines, while the new grid has four nodes. Writing over the old file without cutting it
    // short would leave lines behind.
    folder.write("old.txt", "1 2\n3 4\n5 6\n7 8\n9 10\n11 12\n");
    ASSERT_EQ(run(), RunStatus::Ok);
    EXPECT_EQ(gridNodes("old.txt"), (std::vector<Node>{{0, 10}, {10, 10}, {0, 0}, {10, 0}}));
}

TEST_F(GridfenceRun, ABoundaryThatEnclosesNothingStopsAndKeepsTheGridFile) {
    const std::string needs = "; a boundary needs at least 3 distinct vertices";
    const std::string line = " lie on one line, so the boundary encloses no area; correct the boundary file";
    struct Case {
        std::string name;
        std::string spacing;
        std::string boundary;
        RunStatus status;
        std::string message;
    };
    // The rows with two or fewer distinct vertices expect TooFewVertices, even where the file has
    // four lines; those with three or more on one line expect NoArea. The slanted and level lines
    // are both there because a box without height would reveal only the level one.
    const std::vector<Case> cases{
        {"empty", "1", "", RunStatus::TooFewVertices, " Error, the boundary file bound.txt holds no vertex" + needs},
        {"words only", "1", "words only\n", RunStatus::TooFewVertices,
         " Error, the boundary file bound.txt holds no vertex" + needs},
        {"one vertex", "1", "1 1\n", RunStatus::TooFewVertices,
         " Error, the boundary file bound.txt holds 1 vertex" + needs},
        {"two vertices, one repeated", "1", "1 1\n4 5\n1 1\n4 5\n", RunStatus::TooFewVertices,
         " Error, the boundary file bound.txt holds 2 distinct vertices" + needs},
        {"on a sloping line", "1", "0 0\n5 5\n10 10\n2.5 2.5\n", RunStatus::NoArea,
         " Error, the vertices of the boundary file bound.txt" + line},
        {"on a level line", "1", "0 3\n10 3\n4 3\n", RunStatus::NoArea,
         " Error, the vertices of the boundary file bound.txt" + line},
        // 0.1 steps are not exact in binary: a cross product here is -1.4e-17, not 0.
        {"on a line of decimal steps", "1", "0.1 0.4\n0.2 0.7\n0.3 1.0\n", RunStatus::NoArea,
         " Error, the vertices of the boundary file bound.txt" + line},
        // A diamond whose nodes, at this spacing, are only the box's corner (0, 10).
        {"no node inside", "20", "5 0\n10 5\n5 10\n0 5\n", RunStatus::NoNodeInside,
         " Error, no grid point lies inside the boundary at a spacing of 20; give a smaller grid spacing on "
         "line 1 of gengrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder scratch;
        scratch.write("gengrid", c.spacing + "\ngrid.txt\nbound.txt\n");
        // An empty text here still creates the file, with no bytes in it. In the table of
        // FailuresSayWhyAndLeaveTheGridFileAlone an empty text means that the file is absent.
        scratch.write("bound.txt", c.boundary);
        scratch.write("grid.txt", "stale 1 2\n");
        RecordingConsole recorder;
        EXPECT_EQ(kestro::gridfence::runGridfence(scratch.path(), recorder), c.status);
        // back() on an empty vector is undefined, so a run that printed nothing has to stop the
        // test here.
        ASSERT_FALSE(recorder.lines.empty());
        EXPECT_EQ(recorder.lines.back(), c.message);
        EXPECT_EQ(scratch.read("grid.txt"), "stale 1 2\n");
        // The exact list also shows that no half-written or temporary grid file remains.
        EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"bound.txt", "gengrid", "grid.txt"}));
    }
}

TEST_F(GridfenceRun, ABoundaryThatCrossesItselfStillEnclosesItsLoops) {
    // A figure of eight: its shoelace sum is 0, yet both loops hold nodes.
    folder.write("gengrid", "5\ngrid.txt\nbound.txt\n");
    // The two diagonals cross at (5, 5), which leaves a triangle against the left side and one
    // against the right. The shoelace terms are 0, -100, 100 and 0, so a test for zero area by
    // that sum would wrongly refuse this boundary.
    folder.write("bound.txt", "0 0\n10 10\n10 0\n0 10\n");
    ASSERT_EQ(run(), RunStatus::Ok);
    // (5, 10) and (5, 0) are missing because they lie between the loops, above and below the
    // crossing, while (5, 5) is the crossing itself and counts.
    EXPECT_EQ(gridNodes("grid.txt"),
              (std::vector<Node>{{0, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {10, 0}}));
}

TEST_F(GridfenceRun, FailuresSayWhyAndLeaveTheGridFileAlone) {
    // The message shows the name in a field of 200 characters: 9 for "bound.txt" and 191 spaces.
    const std::string padded = "bound.txt" + std::string(200 - 9, ' ');
    struct Case {
        std::string name;
        std::string gengrid;  // empty: no "gengrid" at all
        std::string boundary; // empty: no boundary file
        RunStatus status;
        std::string lastLine;
    };
    // Each row breaks one thing in an otherwise usable request. 3001 is the first count refused,
    // as 3000 passes in the last test. A spacing of 1E-300 would need about 1E300 columns, more
    // than any 64-bit count holds. The last row names a grid file in a folder that does not exist,
    // so it fails only when the output is created.
    const std::vector<Case> cases{
        {"no gengrid", "", "0 0\n1 0\n0 1\n", RunStatus::RequestNotFound, " Error cannot find file ..gengrid"},
        {"no boundary file", "5\ngrid.txt\nbound.txt\n", "", RunStatus::BoundaryNotFound,
         " Error cannot find boundary file .." + padded},
        {"3001 vertices", "5\ngrid.txt\nbound.txt\n", kestro::gridfence::testing::circleBoundary(3001),
         RunStatus::TooManyVertices, " Error, boundary should be < 3000 points"},
        {"spacing zero", "0\ngrid.txt\nbound.txt\n", "0 0\n1 0\n0 1\n", RunStatus::RequestSpacingInvalid,
         " Error, the grid spacing in gengrid should be a positive number"},
        {"spacing negative", "-2\ngrid.txt\nbound.txt\n", "0 0\n1 0\n0 1\n", RunStatus::RequestSpacingInvalid,
         " Error, the grid spacing in gengrid should be a positive number"},
        {"spacing not a number", "five\ngrid.txt\nbound.txt\n", "0 0\n1 0\n0 1\n",
         RunStatus::RequestSpacingUnreadable,
         " Error, the grid spacing on the first line of gengrid is not a number"},
        {"names missing", "5\ngrid.txt\n", "0 0\n1 0\n0 1\n", RunStatus::RequestNamesMissing,
         " Error, gengrid should name the grid file and the boundary file on the two lines after the spacing"},
        {"lattice too large", "1E-300\ngrid.txt\nbound.txt\n", "0 0\n1 0\n0 1\n", RunStatus::LatticeTooLarge,
         " Error, the grid spacing is too small for this boundary: the grid would have too many points"},
        {"grid file in a missing folder", "5\nnowhere/grid.txt\nbound.txt\n", "0 0\n1 0\n0 1\n",
         RunStatus::GridFileNotCreated, " Error, cannot create the grid file nowhere/grid.txt: No such file or directory; name another grid file on line 2 of gengrid"},
    };
    for (const Case& c : cases) {
        TempFolder scratch;
        scratch.write("grid.txt", "1 2\n");
        if (!c.gengrid.empty()) scratch.write("gengrid", c.gengrid);
        if (!c.boundary.empty()) scratch.write("bound.txt", c.boundary);
        // Which inputs exist differs from case to case, so the listing is taken before the run and
        // not written out as a fixed list.
        const std::vector<std::string> before = scratch.entries();
        RecordingConsole recorder;
        EXPECT_EQ(kestro::gridfence::runGridfence(scratch.path(), recorder), c.status) << c.name;
        ASSERT_FALSE(recorder.lines.empty()) << c.name;
        EXPECT_EQ(recorder.lines.back(), c.lastLine) << c.name;
        // All these failures have to be found before the first row is reported, so a refused
        // request shows no percentage.
        EXPECT_TRUE(recorder.progress.empty()) << c.name;
        EXPECT_EQ(scratch.read("grid.txt"), "1 2\n") << c.name;
        EXPECT_EQ(scratch.entries(), before) << c.name;
    }
}

TEST_F(GridfenceRun, AcceptsExactly3000Vertices) {
    folder.write("gengrid", "10\ngrid.txt\nbound.txt\n");
    folder.write("bound.txt", kestro::gridfence::testing::circleBoundary(3000));
    ASSERT_EQ(run(), RunStatus::Ok);
    // Circle of radius 40 about (50, 50), lattice from (10, 90) by 10: the
    // nodes within 40 of the centre, on the circle only at the four tips.
    std::vector<Node> expected;
    for (int y = 90; y >= 10; y -= 10) {
        for (int x = 10; x <= 90; x += 10) {
            const int dx = x - 50, dy = y - 50;
            // In steps of 10 the equality reads a² + b² = 16, which whole numbers meet only as 4²
            // + 0², so the tips are (10, 50), (90, 50), (50, 10) and (50, 90). The next nodes
            // inwards are about 36.1 from the centre, while the polygon's edges stay within 0.0001
            // of the circle, so rounding can decide only the tips.
            if (dx * dx + dy * dy < 1600 || (dx * dx + dy * dy == 1600 && (dx == 0 || dy == 0))) {
                expected.emplace_back(x, y);
            }
        }
    }
    const std::vector<Node> nodes = gridNodes("grid.txt");
    // The polygon is inscribed in the circle, so only the tips may differ.
    for (const Node& node : nodes) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), node), expected.end());
    }
    // expected holds 49 nodes, so at least 45 must be there. Together with the membership check
    // above, this allows nothing but missing tips.
    EXPECT_GE(nodes.size() + 4, expected.size());
}

}  // namespace
