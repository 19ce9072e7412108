// Reading the boundary file: which records become vertices, and the limit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/boundary_file.hpp"
#include "auxiliary/gridfence/testing/grid_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::gridfence::BoundaryStatus;

// Pairs the two coordinate arrays by index and keeps their order, so one comparison with the
// expected list checks the count, the values and the sequence together.
std::vector<std::pair<double, double>> vertices(const kestro::gridfence::Boundary& boundary) {
    std::vector<std::pair<double, double>> result;
    for (std::size_t i = 0; i < boundary.size(); ++i) result.emplace_back(boundary.x[i], boundary.y[i]);
    return result;
}

// Numbers are paired across line ends, while a line of words adds nothing. In the first case the
// lone "10" lines join to (10, 10), and the header and the blank line leave no trace in the
// result.
TEST(BoundaryFile, SkipsWhatIsNotAVertexAndJoinsASplitOne) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::pair<double, double>> expected;
    };
    // Leftovers and empty input are not errors at this level: the unpaired 7 is dropped and the
    // empty file gives no vertices, both with status Ok. Whether enough vertices remain is a
    // separate outcome of the run, TooFewVertices.
    const std::vector<Case> cases{
        {"header, commas, blank line, vertex over two lines",
         "Easting Northing\n0,0\n\n10, 0\n10\n10\n0 10\n", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"as the digitiser writes it, CR LF", "1.5,2.5\r\n3,4\r\n-5E-1,6\r\n", {{1.5, 2.5}, {3, 4}, {-0.5, 6}}},
        {"a line of words between vertices", "0 0\n10 0\nsee the map\n10 10\n", {{0, 0}, {10, 0}, {10, 10}}},
        {"a repeated closing vertex is kept as read", "0 0\n10 0\n10 10\n0 0\n",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"one number left at the end is no vertex", "0 0\n10 0\n10 10\n7\n", {{0, 0}, {10, 0}, {10, 10}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        const auto result = kestro::gridfence::readBoundary(in);
        // A wrong status ends the whole test here, since the vertices would mean nothing; a wrong
        // vertex list below still lets the later cases run.
        ASSERT_EQ(result.status, BoundaryStatus::Ok) << c.name;
        EXPECT_EQ(vertices(result.boundary), c.expected) << c.name;
    }
}

// The accepted file carries a header line as well, so it has 3001 lines but 3000 vertices: the
// limit has to count vertices, not lines. The refused file has no header and is over by exactly
// one vertex.
TEST(BoundaryFile, HoldsAtMost3000Vertices) {
    kestro::files::testing::TempFolder folder;
    folder.write("3000.txt", "x y\n" + kestro::gridfence::testing::circleBoundary(3000));
    folder.write("3001.txt", kestro::gridfence::testing::circleBoundary(3001));

    const auto accepted = kestro::gridfence::readBoundaryFile(folder.file("3000.txt"));
    EXPECT_EQ(accepted.status, BoundaryStatus::Ok);
    EXPECT_EQ(accepted.boundary.size(), 3000u);

    const auto refused = kestro::gridfence::readBoundaryFile(folder.file("3001.txt"));
    EXPECT_EQ(refused.status, BoundaryStatus::TooManyVertices);
}

// The folder exists, so it must be told apart from a missing file, and the problem text has to say
// what was found in place of a file.
TEST(BoundaryFile, AMissingFileIsNotFoundAndAFolderIsNoFile) {
    kestro::files::testing::TempFolder folder;
    EXPECT_EQ(kestro::gridfence::readBoundaryFile(folder.file("none.txt")).status, BoundaryStatus::NotFound);
    const auto asFolder = kestro::gridfence::readBoundaryFile(folder.path());
    EXPECT_EQ(asFolder.status, BoundaryStatus::NotAFile);
    EXPECT_EQ(asFolder.problem, "a folder");
}

TEST(BoundaryFile, StopsAtAVertexThatIsNotFinite) {
    struct Case {
        std::string text;
        long line;
    };
    const std::vector<Case> cases{
        {"0 0\n10 0\ninf 10\n0 10\n", 3},
        {"0 0\n10 -NaN\n", 2},
        {"0 0\n1E400 0\n", 2},           // beyond 64 bits
        {"0 0\n10\n-Infinity\n", 3},     // its y on the next line
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        const auto result = kestro::gridfence::readBoundary(in);
        EXPECT_EQ(result.status, BoundaryStatus::NotFinite) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
        EXPECT_EQ(result.boundary.size(), 0u) << c.text;
    }
    // Huge but finite vertices are read; the lattice decides whether they fit.
    std::istringstream large("0 0\n1E300 0\n0 1E300\n");
    // For scale, a spacing of 10 over this extent gives 1E299 steps, far beyond the 2^62 that
    // layLattice accepts, so the refusal would come from there as TooLarge.
    EXPECT_EQ(kestro::gridfence::readBoundary(large).status, BoundaryStatus::Ok);
}

}  // namespace
