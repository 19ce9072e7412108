// The three passes seen from the window and the kriged output: where each
// progress and neighbourhood message is placed, which pass takes a point whose
// neighbour count equals MINPTS, and the order in which the points come out.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/dense_kriging.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/placing_session.hpp"
#include "engine/testing/run_fixture.hpp"

namespace {

using kestro::engine::testing::Datum;
using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::Placed;
using kestro::engine::testing::PlacingSession;
using kestro::engine::testing::parseRecords;
using kestro::engine::testing::Model;
using kestro::engine::testing::ordinaryKriging;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;

// ('  Kriging point ',I10,' of ',I10), worked out here.
std::string progress(int done, int total) {
    char line[64];
    std::snprintf(line, sizeof line, "  Kriging point %10d of %10d", done, total);
    return line;
}

// A free-format line of 46 blanks: the leading blank and the 46.
const std::string kClear(47, ' ');
const std::string kTooFew = " Cannnot find enough neighbourhood points ";

const std::vector<Datum> kData = {
    {0, 0, 1.0},   {2, 0, 2.0},    {0, 2, 3.0},     {20, 0, 4.0},  {0, 20, 5.0},
    {100, 100, 6.0}, {100, 80, 7.0}, {30, 30, 8.0}, {32, 30, 9.0},
};

class PassesProgress : public kestro::engine::testing::RunFixture {
protected:
    int runPlacing() {
        writeControl();
        return kestro::engine::runEngine(placing, {"control.txt"}, kestro::engine::testing::fixedClock());
    }
    PlacingSession placing;
};

TEST_F(PassesProgress, MessagesPlacedPerPassAndMinptsBoundaries) {
    std::ostringstream data;
    data << "x y value\n";
    for (const Datum& d : kData) data << d.x << ' ' << d.y << ' ' << d.value << '\n';
    writeFile(folder.file("data.txt"), data.str());
    // Radius 3 in pass 1, 30 in pass 2; MINPTS 2.
    //  1 (1, 1):    three data within 3                   -> pass 1
    //  2 (31, 31):  exactly two within 3, two within 30   -> deferred, pass 2
    //  3 (60, 50):  none within 30                         -> pass 3
    //  4 (100, 90): none within 3, exactly two within 30  -> pass 2
    //  5 (15, 15):  none within 3, seven within 30        -> pass 2
    writeFile(folder.file("grid.txt"), "1 1\n31 31\n60 50\n100 90\n15 15\n");
    set("igrids", "1");
    set("gridfile", "'grid.txt'");
    set("jsetrad", "1");
    set("radius", "3");
    set("minpts", "2");
    const Model model{1, 0.2, 3.0, 70.0};
    set("modtyp", "1");
    set("CO", "0.2");
    set("C1", "3");
    set("A1", "70");
    ASSERT_EQ(runPlacing(), 0);

    const std::vector<Placed> expected = {
        // Pass 1 over the five points.
        {1, 1, progress(1, 5)}, {2, 1, kClear},
        {1, 1, progress(2, 5)}, {2, 1, kClear}, {2, 1, kTooFew},
        {1, 1, progress(3, 5)}, {2, 1, kClear}, {2, 1, kTooFew},
        {1, 1, progress(4, 5)}, {2, 1, kClear}, {2, 1, kTooFew},
        {1, 1, progress(5, 5)}, {2, 1, kClear}, {2, 1, kTooFew},
        // Pass 2 over the four deferred points: the progress on the row below the clearing.
        {2, 1, kClear}, {3, 1, progress(1, 4)},
        {2, 1, kClear}, {3, 1, progress(2, 4)}, {2, 1, kTooFew},
        {2, 1, kClear}, {3, 1, progress(3, 4)},
        {2, 1, kClear}, {3, 1, progress(4, 4)},
        // Pass 3: one clearing, then the progress at column 2.
        {2, 1, kClear}, {1, 2, progress(1, 1)},
    };
    EXPECT_EQ(placing.text.placed, expected);

    // Pass 1's point, pass 2's in the order they were deferred, then pass 3's;
    // each kriged with the data its pass's search finds, checked by a dense solve.
    struct Point {
        long k;
        double x, y;
        std::vector<Datum> neighbours;
    };
    const std::vector<Point> order = {
        {1, 1, 1, {kData[0], kData[1], kData[2]}},
        {2, 31, 31, {kData[7], kData[8]}},
        {4, 100, 90, {kData[5], kData[6]}},
        {5, 15, 15, {kData[0], kData[1], kData[2], kData[3], kData[4], kData[7], kData[8]}},
        // The adaptive radius is the mean distance to the nine data, about 60.8.
        {3, 60, 50, {kData[6], kData[7], kData[8]}},
    };
    const auto written = parseRecords(readFile(folder.file("kriged.txt")));
    ASSERT_EQ(written.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(written[i].point, order[i].k);
        EXPECT_EQ(written[i].x, order[i].x);
        EXPECT_EQ(written[i].y, order[i].y);
        const auto kriged = ordinaryKriging(order[i].neighbours, order[i].x, order[i].y, model, 0.0);
        ASSERT_TRUE(kriged.has_value());
        EXPECT_NEAR(written[i].prediction, kriged->prediction, 2e-4 + 1e-4 * std::fabs(kriged->prediction));
        EXPECT_NEAR(written[i].error, kriged->standardError, 2e-4 + 1e-4 * kriged->standardError);
    }
}

}  // namespace
