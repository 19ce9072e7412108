// Whole runs on small fixtures: where the engine predicts, which pass kriges
// each point, what the kriged output, the report, the standard output and
// "out.kov" hold, and which files a run leaves behind. Predictions are checked
// against a dense double-precision solve written for the tests, or by hand.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/dense_kriging.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"

namespace {

using kestro::engine::testing::Datum;
using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::parseRecords;
using kestro::engine::testing::Model;
using kestro::engine::testing::ordinaryKriging;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;

// Pads the exact-text checks below to the engine's fixed column widths. The argument is unsigned,
// so a subtraction such as 10 minus a text's length must not go below zero: it would wrap to a
// huge count.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

// The engine computes in 32-bit reals and prints five decimals.
constexpr double kAbsoluteTolerance = 2e-4;
// Added to the absolute part, not an alternative to it: an expected 20 allows 2e-4 + 20 * 1e-4 =
// 2.2e-3, while an expected 0 allows just 2e-4.
constexpr double kRelativeTolerance = 1e-4;
// Datum-to-radius distances closer than this would make the test's own
// neighbourhood count depend on rounding.
constexpr double kRadiusMargin = 1e-2;

::testing::AssertionResult near(double actual, double expected) {
    // A NaN on either side makes this comparison false, so it ends as a failure and not as a
    // match.
    if (std::fabs(actual - expected) <= kAbsoluteTolerance + kRelativeTolerance * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

// Nine scattered data in a 100 x 100 field; (50, 50) is a node of the 25-step grid.
const std::vector<Datum> kField = {
    {5, 10, 2.0}, {30, 85, 3.5},  {50, 50, 20.0}, {80, 20, 1.5}, {95, 90, 4.0},
    {15, 60, 2.5}, {65, 75, 5.0}, {40, 5, 3.0},   {90, 45, 6.0},
};

// std::getline drops the line end and yields no extra empty line after a final newline, so a
// six-line file gives six entries whether or not its last line is terminated. Empty text gives no
// lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers of each of "out.kov"'s first five lines, and its sixth line.
struct SummaryFile {
    // Indexed by line, from 0: the x limits, the y limits, the range of predictions, the range of
    // standard errors, and the number of points written. The first four hold two numbers, the
    // fifth one.
    std::vector<std::vector<double>> numbers;
    // Kept with its leading blank and trailing padding, so that a test can check the width of the
    // field as well as the name.
    std::string outputName;
};

// Splits the text with linesOf and reads up to five lines as numbers. A wrong line count is
// recorded as a failure but the parse goes on, because an ASSERT cannot be used in a function that
// returns a value. Callers must therefore assert that numbers has five entries before they index
// it.
SummaryFile parseSummary(const std::string& text) {
    SummaryFile summary;
    const auto lines = linesOf(text);
    EXPECT_EQ(lines.size(), 6u) << text;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i) {
        std::istringstream in(lines[i]);
        std::vector<double> values;
        // Reading stops at the first token that is not a number, so a damaged field shortens the
        // row without an error here. That is why the tests check a row's size, or compare the
        // whole row, before they trust its entries.
        for (double v; in >> v;) values.push_back(v);
        summary.numbers.push_back(values);
    }
    if (lines.size() == 6) summary.outputName = lines[5];
    return summary;
}

// Writes one heading line and then one record for each datum, in the order given. The stream keeps
// its default six significant digits, so fixture coordinates and values must be short enough to
// survive that, or the engine would read other numbers than the test's own solve uses.
std::string dataText(const std::vector<Datum>& data) {
    std::ostringstream text;
    text << "x y value\n";
    for (const Datum& d : data) text << d.x << ' ' << d.y << ' ' << d.value << '\n';
    return text.str();
}

// What the test expects at one prediction point.
struct Expected {
    // Counts from 1, as the engine numbers its points in the kriged output.
    long point = 0;
    double x = 0, y = 0;
    int pass = 1;
    bool exact = false;
    double prediction = 0, error = 0;
};

// Collects the data closer than the radius. The margin is checked for data outside the radius too,
// so it does not matter whether the engine counts a datum lying exactly on the circle. With radius
// 45, for example, a datum at 45.005 would trip it.
std::vector<Datum> within(const std::vector<Datum>& data, double x, double y, double radius) {
    std::vector<Datum> found;
    for (const Datum& d : data) {
        const double distance = std::hypot(d.x - x, d.y - y);
        EXPECT_GT(std::fabs(distance - radius), kRadiusMargin) << "fixture datum on the radius";
        if (distance < radius) found.push_back(d);
    }
    return found;
}

// Punctual ordinary kriging with MAXPTS above the data count: a point on a
// datum takes its value in pass 1; otherwise pass 1 kriges with the data
// within the radius when more than MINPTS lie there, pass 2 with those
// within ten times the radius when at least MINPTS do.
Expected expectedAt(const std::vector<Datum>& data, long point, double x, double y, double radius,
                    std::size_t MINPTS, const Model& model, double sigmaSquare) {
    // The braces follow the order of the fields in Expected: point, x, y, pass, exact, prediction,
    // error.
    Expected e{point, x, y, 1, false, 0, 0};
    for (const Datum& d : data)
        if (d.x == x && d.y == y) {
            // The hit is decided before neighbours are counted, so such a point stays in pass 1
            // with error 0 even where MINPTS sends the others on. Comparing doubles for equality
            // works because the grid nodes and the data in this fixture are whole numbers.
            e.exact = true;
            e.prediction = d.value;
            return e;
        }
    std::vector<Datum> neighbours = within(data, x, y, radius);
    // The two passes differ by one at the limit. With nine data in reach and MINPTS 9, pass 1
    // declines (9 <= 9), while pass 2 accepts the same nine (9 >= 9). Changing this to < would
    // expect those points in the wrong pass.
    if (neighbours.size() <= MINPTS) {
        e.pass = 2;
        // The list is replaced, not extended. In the row with radius 45, the corner (0, 0) has two
        // data in reach, (5, 10) and (40, 5), which is not more than 3; at 450 it takes all nine.
        neighbours = within(data, x, y, 10 * radius);
        EXPECT_GE(neighbours.size(), MINPTS) << "fixture point would reach the third pass";
    }
    const auto kriged = ordinaryKriging(neighbours, x, y, model, sigmaSquare);
    EXPECT_TRUE(kriged.has_value());
    // An unsolvable system has already failed the expectation above; the test here keeps the empty
    // optional from being read and leaves prediction and error at 0.
    if (kriged) {
        e.prediction = kriged->prediction;
        e.error = kriged->standardError;
    }
    return e;
}

// The kriged output's order: pass 1 in point order, then pass 2.
std::vector<Expected> inOutputOrder(std::vector<Expected> points) {
    // The sort must be stable: points of one pass compare as equal, and only a stable sort keeps
    // them in the point order they were passed in.
    std::stable_sort(points.begin(), points.end(),
                     [](const Expected& a, const Expected& b) { return a.pass < b.pass; });
    return points;
}

// Prepares one folder and control file for in-process runs. The data and grid helpers write their
// files at once, while the others change control settings that reach the engine only through
// writeControl. Settings last until the test ends, so a loop over rows has to set again whatever
// its rows change, and the read-back methods make sense only after a run.
class EndToEnd : public kestro::engine::testing::RunFixture {
protected:
    void useData(const std::vector<Datum>& data) { writeFile(folder.file("data.txt"), dataText(data)); }

    // std::to_string writes six decimals, so a parameter below about 1e-6 would reach the control
    // file as zero, while a large one such as 1e26 is written out with all its digits.
    void useModel(const Model& model, double sigmaSquare = 0.0) {
        set("modtyp", std::to_string(model.code));
        set("CO", std::to_string(model.C0));
        set("C1", std::to_string(model.C1));
        set("A1", std::to_string(model.A1));
        set("sigsqr", std::to_string(sigmaSquare));
    }

    // Sets the flag and the value together, as the flag tells the engine that the radius comes
    // from the control file.
    void useRadius(double radius) {
        set("jsetrad", "1");
        set("radius", std::to_string(radius));
    }

    // Both limits can be nodes: 0 to 100 at a spacing of 25 gives 5 columns and 5 rows, 25 points.
    // The spacing also passes through six decimals, so 0.1f arrives in the control file as
    // 0.100000.
    void useRectangle(double xLow, double xHigh, double yLow, double yHigh, double spacing) {
        set("jsetint", "1");
        set("xlint", std::to_string(xLow));
        set("xhint", std::to_string(xHigh));
        set("ylint", std::to_string(yLow));
        set("yhint", std::to_string(yHigh));
        set("dstinc", std::to_string(spacing));
    }

    // The file name carries its own single quotes because text values in the control file are
    // quoted, while numbers are not.
    void useGridFile(const std::string& text) {
        writeFile(folder.file("grid.txt"), text);
        set("igrids", "1");
        set("gridfile", "'grid.txt'");
    }

    // Writes the settings first, so any set or use call made after this has no effect on the run.
    int runWithControl() {
        writeControl();
        return run();
    }

    // This and the two readers below open the files again at each call, so they show the latest
    // run and nothing is remembered between rows.
    std::string report() const { return readFile(folder.file("report.txt")); }
    std::vector<OutputRecord> records() const { return parseRecords(readFile(folder.file("kriged.txt"))); }
    SummaryFile summary() const { return parseSummary(readFile(folder.file("out.kov"))); }

    // Looks for the engine's message letter for letter, blanks at both ends included. The recorded
    // lines add up over runs, so a test with several runs must clear them in between.
    bool windowSaysTooFewNeighbours() const {
        return session.hasLine(" Cannnot find enough neighbourhood points ");
    }
};

// ---------------------------------------------------------------------------
// Passes: which pass kriges each point, with which neighbours, in which order.

TEST_F(EndToEnd, PassesKrigeEveryPointOnceInPassOrderAgainstADenseSolve) {
    // Runs the 25-node grid under four settings and works out independently, through expectedAt
    // and inOutputOrder, which record must stand at which place. The same expected values then
    // give the ranges that the summary has to show.
    struct Case {
        const char* name;
        double radius;
        int MINPTS;
        Model model;
        double sigmaSquare;
        // Statements about the fixture, not about the engine: they are checked against the
        // computed expectations before the output is looked at.
        bool krigedInPass1, krigedInPass2;  // how the fixture splits the points
    };
    const Case cases[] = {
        {"all in pass 1", 1000, 2, {1, 0.2, 3.0, 70}, 0.0, true, false},
        {"measurement error on the diagonal", 1000, 2, {1, 0.0, 3.0, 70}, 0.3, true, false},
        {"linear model, some points wait for pass 2", 45, 3, {4, 0.1, 2.0, 120}, 0.0, true, true},
        // MINPTS above the record count becomes that count: only the exact hit is written in pass 1.
        {"MINPTS of every record sends all to pass 2", 1000, 50, {1, 0.2, 3.0, 70}, 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the message about too few neighbours from the third row would still be
        // there in the fourth and could hide its absence.
        session.text.lines.clear();
        session.standard.lines.clear();
        useData(kField);
        useModel(c.model, c.sigmaSquare);
        useRadius(c.radius);
        set("minpts", std::to_string(c.MINPTS));
        useRectangle(0, 100, 0, 100, 25);
        ASSERT_EQ(runWithControl(), 0);

        // The engine's limit is capped at the number of data, and expectedAt has to use the capped
        // value: min(50, 9) = 9. With 50 it would expect no point to be krigeable.
        const std::size_t MINPTS = std::min<std::size_t>(static_cast<std::size_t>(c.MINPTS), kField.size());
        std::vector<Expected> expected;
        // Turns the point number into a node, row by row from the top. Point 7 has (7 - 1) % 5 = 1
        // and (7 - 1) / 5 = 1, which gives x = 25 and y = 100 - 25 = 75.
        for (long k = 1; k <= 25; ++k)
            expected.push_back(expectedAt(kField, k, 25.0 * ((k - 1) % 5), 100 - 25.0 * ((k - 1) / 5),
                                          c.radius, MINPTS, c.model, c.sigmaSquare));
        expected = inOutputOrder(expected);
        // Exact hits are left out because the node (50, 50) is a datum in each row: counting it
        // would make this true even when pass 1 kriges nothing.
        const bool pass1 = std::any_of(expected.begin(), expected.end(),
                                       [](const Expected& e) { return e.pass == 1 && !e.exact; });
        const bool pass2 = std::any_of(expected.begin(), expected.end(),
                                       [](const Expected& e) { return e.pass == 2; });
        // If the data or the radius are edited so that a row no longer exercises its pass, the
        // comparisons below could still succeed while testing less. The assertion stops that.
        ASSERT_EQ(pass1, c.krigedInPass1) << "fixture no longer splits the points as meant";
        ASSERT_EQ(pass2, c.krigedInPass2) << "fixture no longer splits the points as meant";
        EXPECT_EQ(windowSaysTooFewNeighbours(), pass2);

        const auto written = records();
        // Must be an assertion that ends the test, as the loop below indexes expected by the
        // position of the written record.
        ASSERT_EQ(written.size(), expected.size());
        // Start values beyond anything the fixture yields, so the first kriged point replaces both
        // ends of each range.
        double lowPrediction = 1e30, highPrediction = -1e30, lowError = 1e30, highError = -1e30;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const Expected& e = expected[i];
            SCOPED_TRACE("record " + std::to_string(i + 1) + ", point " + std::to_string(e.point));
            EXPECT_EQ(written[i].point, e.point);
            EXPECT_EQ(written[i].x, e.x);
            EXPECT_EQ(written[i].y, e.y);
            EXPECT_TRUE(near(written[i].prediction, e.prediction));
            EXPECT_TRUE(near(written[i].error, e.error));
            // near would let an error of up to 2e-4 pass for an expected 0; an exact hit has to
            // show exactly zero. The continue then keeps the hit out of the ranges.
            if (e.exact) {
                EXPECT_EQ(written[i].error, 0.0);
                continue;
            }
            lowPrediction = std::min(lowPrediction, e.prediction);
            highPrediction = std::max(highPrediction, e.prediction);
            lowError = std::min(lowError, e.error);
            highError = std::max(highError, e.error);
        }

        // Exact hits count in neither range: the smallest error stays above 0.
        const SummaryFile kov = summary();
        ASSERT_EQ(kov.numbers.size(), 5u);
        EXPECT_EQ(kov.numbers[0], (std::vector<double>{0, 100}));
        EXPECT_EQ(kov.numbers[1], (std::vector<double>{0, 100}));
        ASSERT_EQ(kov.numbers[2].size(), 2u);
        ASSERT_EQ(kov.numbers[3].size(), 2u);
        EXPECT_TRUE(near(kov.numbers[2][0], lowPrediction));
        EXPECT_TRUE(near(kov.numbers[2][1], highPrediction));
        EXPECT_TRUE(near(kov.numbers[3][0], lowError));
        EXPECT_TRUE(near(kov.numbers[3][1], highError));
        EXPECT_GT(kov.numbers[3][0], 0.1);
        // The count takes in the exact hit that the ranges leave out: 24 kriged points and one
        // taken from its datum.
        EXPECT_EQ(kov.numbers[4], (std::vector<double>{25}));

        // The report shows the adjusted neighbour limits (MAXPTS becomes n + 1).
        EXPECT_NE(report().find("          MINIMUM NUMBER OF DATA POINTS REQUIRED PER INTERPOLATION" +
                                blanks(9) + std::to_string(MINPTS) + "\n"),
                  std::string::npos);
        // Nine data give 10, two digits, so one blank fewer than for the minimum: both numbers end
        // in the same column of a ten-wide field. The minimum's padding fits one digit only, which
        // holds for 2, 3 and 9.
        EXPECT_NE(report().find("          MAXIMUM NUMBER OF DATA POINTS REQUIRED PER INTERPOLATION" +
                                blanks(8) + "10\n"),
                  std::string::npos);
    }
}

// Runs the same grid, on which one node alone coincides with a datum, so standard output must hold
// a single line.
TEST_F(EndToEnd, ExactHitIsEchoedToStandardOutput) {
    useData(kField);
    useModel({1, 0.2, 3.0, 70});
    useRadius(1000);
    useRectangle(0, 100, 0, 100, 25);
    ASSERT_EQ(runWithControl(), 0);
    // The datum at (50, 50) is grid point 13 (third row from the top, third column).
    ASSERT_EQ(session.standard.lines.size(), 1u);
    std::istringstream echo(session.standard.lines[0]);
    // The error starts at -1, so a field that was never read could not pass for the expected 0.
    double k = 0, x = 0, y = 0, value = 0, error = -1;
    echo >> k >> x >> y >> value >> error;
    ASSERT_FALSE(echo.fail()) << session.standard.lines[0];
    EXPECT_EQ(k, 13);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(error, 0);
    // front() needs a line that is not empty, which the five numbers read above have established.
    EXPECT_EQ(session.standard.lines[0].front(), ' ');
}

TEST_F(EndToEnd, BlockKrigingHasNoExactHitAndAPointWithoutNeighboursFailsInPassThree) {
    // Every record is needed (MINPTS 50 becomes 9). The point on a datum cannot
    // take it as a neighbour in the adaptive search, so it never finds nine;
    // the other point finds all nine there.
    useData(kField);
    // The reach is 2 in pass 1 and 20 in pass 2. From (20, 30) the nearest datum, (5, 10), is 25
    // away, and (50, 50) finds only the datum it lies on. Neither has nine neighbours, so both
    // points go on to the adaptive search.
    useModel({1, 0.2, 3.0, 70});
    useRadius(2);
    set("minpts", "50");
    set("jpntkrg", "0");
    set("xside", "1");
    set("yside", "1");
    useGridFile("20 30\n50 50\n");
    ASSERT_EQ(runWithControl(), 0);

    const auto written = records();
    // A point that fails still gets its record, so the output has as many records as the grid file
    // has points.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].point, 1);
    EXPECT_GT(written[0].error, 0.0);
    EXPECT_NE(written[0].prediction, -99.0);
    EXPECT_EQ(written[1].point, 2);
    EXPECT_EQ(written[1].x, 50);
    EXPECT_EQ(written[1].y, 50);
    // The value -99 in both fields marks the failed point; the first point is checked above not to
    // carry it.
    EXPECT_EQ(written[1].prediction, -99.0);
    EXPECT_EQ(written[1].error, -99.0);
    EXPECT_NE(report().find("\n  ** FAIL SEARCHING NEIGHBOURHOOD FOR POINT          2 X  =           50.0000"
                            "  Y =           50.0000\n"),
              std::string::npos)
        << report();
    // The second point lies on a datum, yet nothing is echoed: with blocks the datum's value is
    // not taken over as an exact hit.
    EXPECT_TRUE(session.standard.lines.empty());
}

// ---------------------------------------------------------------------------
// Where the engine predicts.

TEST_F(EndToEnd, RegularGridRunsRowByRowFromTheTopWithinTheLimits) {
    // Checks the layout of the grid rather than the predictions: number and order of points, the
    // step in each direction, and the last node when the spacing does not reach the upper limit.
    struct Case {
        const char* name;
        double xHigh, yHigh, spacing;
        long rows, columns;
        double lastX;
    };
    // In the first row, 10 / 3 leaves three whole steps, so four columns at 0, 3, 6 and 9, and 6 /
    // 3 gives two steps, so three rows. In the second, equal y limits give one row.
    const Case cases[] = {
        {"3 into 10", 10, 6, 3, 3, 4, 9},
        // 10 / 0.1 in 32-bit reals lies just below 100: the last column is 9.9, not 10.
        {"0.1 into 10", 10, 0, 0.1f, 1, 100, 9.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Datum> data = kField;
        // Shrinks the field to 10 x 10 to suit these rectangles, with the model range cut from 70
        // to 7 to match. The braces build the new datum from the old coordinates before it is
        // assigned.
        for (Datum& d : data) d = {d.x / 10, d.y / 10, d.value};
        useData(data);
        useModel({1, 0.2, 3.0, 7});
        useRadius(100);
        useRectangle(0, c.xHigh, 0, c.yHigh, c.spacing);
        ASSERT_EQ(runWithControl(), 0);

        const auto written = records();
        ASSERT_EQ(written.size(), static_cast<std::size_t>(c.rows * c.columns));
        for (std::size_t i = 0; i < written.size(); ++i) {
            // The number of columns is the divisor, not the number of rows. In the first row of
            // the table, i = 5 gives row 1 and column 1, so the node (3, 6 - 3) = (3, 3).
            const long row = static_cast<long>(i) / c.columns;
            const long column = static_cast<long>(i) % c.columns;
            EXPECT_EQ(written[i].point, static_cast<long>(i) + 1);
            // The coordinates are printed with three decimals, so half a unit of the last one is
            // allowed: column 99 times 0.1f is slightly above 9.9 in double precision.
            EXPECT_NEAR(written[i].x, column * c.spacing, 5e-4) << i;
            EXPECT_NEAR(written[i].y, c.yHigh - row * c.spacing, 5e-4) << i;
        }
        EXPECT_EQ(written.back().x, c.lastX);
        EXPECT_EQ(written.back().y, 0.0);
        // Ends right after the columns label, which ties the two lines together; the number of
        // columns is checked apart, as its width varies.
        const std::string counts = "          NUMBER OF ROWS           = " + blanks(9) + std::to_string(c.rows) +
                                   "\n          NUMBER OF COLUMNS        = ";
        EXPECT_NE(report().find(counts), std::string::npos) << report();
        const std::string columns = std::to_string(c.columns);
        // Right-aligned in ten places: 4 gets nine blanks and 100 gets seven.
        EXPECT_NE(report().find("          NUMBER OF COLUMNS        = " + blanks(10 - columns.size()) + columns +
                                "\n"),
                  std::string::npos);
        EXPECT_TRUE(session.hasLineStarting("          NUMBER OF COLUMNS        = "));
    }
}

TEST_F(EndToEnd, GridFileSkipsUnreadableRecordsAndFallsBackToTheDataRectangle) {
    const std::string interpolationLabel = "          INTERPOLATION RECTANGLE\n";
    // Builds one line of a rectangle as the report prints it. The line takes 68 characters, well
    // within the buffer, as long as a limit fits its 12 places. The temporary strings behind
    // c_str() live until snprintf has returned.
    auto limits = [&](double low, double high, const char* axis) {
        char line[128];
        std::snprintf(line, sizeof line, "%sMINIMUM %s%12.3f%sMAXIMUM %s%12.3f\n", blanks(20).c_str(), axis, low,
                      blanks(5).c_str(), axis, high);
        return std::string(line);
    };
    struct Case {
        const char* name;
        std::string grid;
        std::vector<std::pair<double, double>> points;
        double xLow, xHigh, yLow, yHigh;  // the interpolation rectangle
    };
    // An unreadable record takes no point number: in the first row, (33.5, 70) follows "abc def"
    // and is still point 2. It does not count towards the half either.
    const Case cases[] = {
        // Three points are fewer than half of nine data: the data rectangle stays.
        {"fewer than half the data", "12 14\nabc def\n33.5 70\n60 20\n", {{12, 14}, {33.5, 70}, {60, 20}}, 5, 95, 5,
         90},
        // Four points are half (integer division): the box around them.
        {"half the data", "12 14\n33.5 70\nnot a point\n60 20\n70 80\n",
         {{12, 14}, {33.5, 70}, {60, 20}, {70, 80}}, 12, 70, 14, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useData(kField);
        useModel({1, 0.2, 3.0, 70});
        useRadius(1000);
        useGridFile(c.grid);
        ASSERT_EQ(runWithControl(), 0);

        const auto written = records();
        ASSERT_EQ(written.size(), c.points.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            const auto [x, y] = c.points[i];
            EXPECT_EQ(written[i].point, static_cast<long>(i) + 1);
            // Compared exactly, which works because these coordinates have at most one decimal and
            // are printed with three.
            EXPECT_EQ(written[i].x, x);
            EXPECT_EQ(written[i].y, y);
            // All nine data can be passed because the radius of 1000 reaches across the whole
            // field, and none of the grid points lies on a datum, where the engine would copy the
            // value instead.
            const auto kriged = ordinaryKriging(kField, x, y, {1, 0.2, 3.0, 70});
            ASSERT_TRUE(kriged.has_value());
            EXPECT_TRUE(near(written[i].prediction, kriged->prediction));
            EXPECT_TRUE(near(written[i].error, kriged->standardError));
        }

        const std::string text = report();
        EXPECT_NE(text.find("\n  Grid File :grid.txt"), std::string::npos);
        EXPECT_NE(text.find("          Number of Interpolations : " + blanks(9) + std::to_string(c.points.size()) +
                            "\n"),
                  std::string::npos);
        // Searched as one piece, so the order of the two rectangles and of their axes is checked
        // along with the numbers. The data rectangle must stay 5 to 95 by 5 to 90 whatever the
        // grid file holds.
        EXPECT_NE(text.find("          DATA RECTANGLE\n" + limits(5, 95, "X") + limits(5, 90, "Y") +
                            interpolationLabel + limits(c.xLow, c.xHigh, "X") + limits(c.yLow, c.yHigh, "Y") +
                            "\n"),
                  std::string::npos)
            << text;
        const SummaryFile kov = summary();
        ASSERT_EQ(kov.numbers.size(), 5u);
        // The summary takes the interpolation rectangle, so in the second row it shows 12 to 70
        // although the data span 5 to 95.
        EXPECT_EQ(kov.numbers[0], (std::vector<double>{c.xLow, c.xHigh}));
        EXPECT_EQ(kov.numbers[1], (std::vector<double>{c.yLow, c.yHigh}));
        EXPECT_EQ(kov.numbers[4], (std::vector<double>{static_cast<double>(c.points.size())}));
    }
}

// ---------------------------------------------------------------------------
// Output files at the edges.

TEST_F(EndToEnd, RunWithNothingKrigedKeepsTheStartRangesInOutKov) {
    // The three grid points all lie on data, so no prediction ever narrows the ranges. They stay
    // inverted, the low end at 9.9E10 and the high end at -9.9E10, which tells a reader of the
    // summary that nothing was kriged.
    useData(kField);
    useModel({1, 0.2, 3.0, 70});
    useRadius(1000);
    useGridFile("50 50\n5 10\n95 90\n");
    ASSERT_EQ(runWithControl(), 0);
    const auto written = records();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].prediction, 2.0);
    EXPECT_EQ(written[1].error, 0.0);
    EXPECT_EQ(session.standard.lines.size(), 3u);

    const SummaryFile kov = summary();
    ASSERT_EQ(kov.numbers.size(), 5u);
    for (std::size_t line : {2u, 3u}) {
        ASSERT_EQ(kov.numbers[line].size(), 2u);
        // Compared as 32-bit reals because 9.9E10 has no exact value in that type: its printed
        // digits, read back as a double, need not equal the literal.
        EXPECT_EQ(static_cast<float>(kov.numbers[line][0]), 9.9E10f);
        EXPECT_EQ(static_cast<float>(kov.numbers[line][1]), -9.9E10f);
    }
    EXPECT_EQ(kov.numbers[4], (std::vector<double>{3}));
    // One blank, then the name padded to a field of 100: the ten characters of the name and 90
    // blanks.
    EXPECT_EQ(kov.outputName, " kriged.txt" + blanks(90));
}

// Data that fit the kriged output's fields, but a sill so large that the
// standard error at a point between them would be written as asterisks: the
// run stops there and replaces no output.
TEST_F(EndToEnd, AStandardErrorTooWideForItsFieldStopsTheRun) {
    // With no nugget, the standard error grows with the square root of C1. A C1 of 1e26 therefore
    // gives an error of the order of 1e13, above the largest value that the field can hold, just
    // under 1e12, while the prediction itself stays ordinary.
    useData(kField);
    useModel({1, 0.0, 1e26, 70});
    useRadius(1000);
    useGridFile("20 30\n");
    // Filled through runEngine's fourth argument, so this test calls the engine itself and has to
    // write the control file by hand first.
    std::vector<std::string> stopMessage;
    writeControl();
    ASSERT_EQ(kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock(), &stopMessage),
              1);
    ASSERT_EQ(stopMessage.size(), 1u);
    const std::string& message = stopMessage[0];
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The computed error that follows is left open.
    EXPECT_EQ(message.rfind(" ERROR - point 1 (X 20, Y 30): the standard error ", 0), 0u) << message;
    EXPECT_NE(message.find(" is more than the kriged output can write (F18.5: from -99999999999.99999 to "
                           "999999999999.99999); rescale"),
              std::string::npos)
        << message;
    // The folder is new for this test, so the absence of both files shows that neither was put in
    // place.
    EXPECT_FALSE(exists("kriged.txt"));
    EXPECT_FALSE(exists("out.kov"));
}

// Model code 1 has to select the block headed SPHERICAL, which runs until a line that starts with
// a number sign. The blocks before and after it are there to show up if the engine starts or stops
// at the wrong line.
TEST_F(EndToEnd, ModelDescriptionFileIsCopiedIntoTheReport) {
    useData(kField);
    useModel({1, 0.2, 3.0, 70});
    useRadius(1000);
    useGridFile("20 30\n");
    writeFile(folder.file("model.kpx"),
              "EXPONENTIAL\nnot this one\n#\n"
              "SPHERICAL\n"
              "  gamma(h) = C0 + C1 (1.5 h/A1 - 0.5 (h/A1)^3) below A1\n"
              "A line longer than sixty characters is cut to its first sixty, this part is gone\n"
              "# end\n"
              "after the block\n");
    ASSERT_EQ(runWithControl(), 0);
    const std::string text = report();
    // Gives a description line the shape it has in the report: eleven blanks, then exactly 60
    // characters. A shorter line is padded and a longer one is cut, so the block compares with its
    // trailing blanks.
    auto line = [](const std::string& content) {
        std::string shown = content.substr(0, 60);
        shown.resize(60, ' ');
        return " " + blanks(10) + shown;
    };
    const std::string block = "\n \n         Function : \n" +
                              line("  gamma(h) = C0 + C1 (1.5 h/A1 - 0.5 (h/A1)^3) below A1") + "\n" +
                              line("A line longer than sixty characters is cut to its first sixty, this part is gone") +
                              "\n";
    const auto at = text.find(block);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(at, text.find("ISOTROPIC VARIATION"));
    EXPECT_EQ(text.find("not this one"), std::string::npos);
    EXPECT_EQ(text.find("after the block"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Files a run leaves behind.

TEST_F(EndToEnd, RunLeavesNoScratchFilesAndNeverCreatesThemInTheOutputFolder) {
    // Folders in the way of "gridtemp", "search2" and "search3": a run that
    // tried to create those files here could not.
    for (const char* name : {"gridtemp", "search2", "search3"})
        std::filesystem::create_directory(folder.file(name));
    useData(kField);
    useModel({1, 0.2, 3.0, 70});
    useRadius(2);
    set("minpts", "50");
    set("jpntkrg", "0");
    // Both points wait for the third pass: scratch records are written twice.
    useGridFile("20 30\n50 50\n");
    ASSERT_EQ(runWithControl(), 0);
    EXPECT_EQ(records().size(), 2u);

    std::vector<std::string> names;
    // The order in which a directory is listed is unspecified, so the names are sorted before they
    // are compared as a whole list. That also catches a stray file whose name nobody thought of.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"control.txt", "data.txt", "grid.txt", "gridtemp", "kriged.txt",
                                               "out.kov", "report.txt", "search2", "search3"}));
    // The list of names cannot show a file created inside one of the folders; this can.
    for (const char* name : {"gridtemp", "search2", "search3"})
        EXPECT_TRUE(std::filesystem::is_empty(folder.file(name))) << name;
}

// Both rows stop because of their data, one for want of a file and one for holding a single
// record. The summary from an earlier run must then remain byte for byte.
TEST_F(EndToEnd, StoppedRunKeepsTheEarlierOutKov) {
    const std::string earlier = " 1 2\n 3 4\n 5 6\n 7 8\n 9\n earlier.txt\n";
    struct Case {
        const char* name;
        // Empty means that no file is written, not that an empty one is.
        std::string data;
    };
    const Case cases[] = {
        {"no data file", ""},
        {"one record", "x y v\n1 2 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done on each row, so the first row starts without data even if a file is already there.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(folder.file("data.txt"));
        if (!c.data.empty()) writeFile(folder.file("data.txt"), c.data);
        writeFile(folder.file("out.kov"), earlier);
        useModel({1, 0.2, 3.0, 70});
        useRadius(1000);
        EXPECT_NE(runWithControl(), 0);
        EXPECT_EQ(readFile(folder.file("out.kov")), earlier);
    }
}

TEST_F(EndToEnd, SummaryThatCannotBeWrittenStopsTheRunAndLeavesNothingBehind) {
    // "out.kov" leads into a folder that does not exist: the run gets to its
    // end, cannot create the summary there and says so.
    std::filesystem::create_symlink("gone/out.kov", folder.file("out.kov"));
    // Data and model are the ordinary ones used elsewhere, so the summary is the only thing that
    // can stop this run.
    useData(kField);
    useModel({1, 0.2, 3.0, 70});
    useRadius(1000);
    EXPECT_NE(runWithControl(), 0);
    EXPECT_TRUE(session.hasLineStarting(" I/O error: out.kov: cannot write the summary file"));
    // The question at the end of a run is not reached when the summary fails.
    EXPECT_FALSE(session.exitQuestion.has_value());
    // is_symlink looks at the link itself, not its target. A program that replaced the link by a
    // regular file would fail here, and one that created the missing folder would fail in the next
    // check.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("out.kov")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Nor is the kriged output put in place: a run that fails at its end replaces nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"control.txt", "data.txt", "out.kov", "report.txt"}));
}

// ---------------------------------------------------------------------------
// The built program: the kriged output's exact lines, checked by hand.

class BuiltProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(m_engine)) return;
    }

    // Runs the program in the folder, so the relative names in the control file resolve there.
    // Input comes from /dev/null, so a prompt meets the end of input instead of waiting. Standard
    // output and errors both go to stdout.txt, which the test prints if the run fails.
    int runEngine() {
        const std::string command = "cd '" + folder.path().string() + "' && KESTRO_HEADLESS=1 '" + m_engine +
                                    "' control.txt < /dev/null > stdout.txt 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives
        // as 256. A shell that did not end normally, or could not be started, gives -1, which no
        // test takes for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    kestro::files::testing::TempFolder folder;

private:
    // Has to be an absolute path, because the command changes folder before it starts the program.
    std::string m_engine = std::string(KESTRO_BIN_DIR) + "/KestroEngine";
};

TEST_F(BuiltProgram, MidwayBetweenTwoDataTheWeightsAreHalfAndTheErrorIsWorkedOutByHand) {
    // Data 1 at x = 0 and 3 at x = 10; the point at x = 5 gets weights 1/2 and
    // the variance 2 gamma(5) - gamma(10) / 2.
    struct Case {
        const char* name;
        const char* model;
        // The error as printed, with five decimals: the roots of 0.390625 and 1.25 are 0.625 and
        // 1.11803. It is compared as text in the output line and as a number in the summary.
        const char* error;
    };
    const Case cases[] = {
        // Spherical, C1 1, A1 20: gamma(5) = 0.3671875, gamma(10) = 0.6875, variance 0.390625.
        {"spherical", "modtyp= 1 \r\nCO= 0 \r\nC1= 1 \r\nA1= 20 \r\n", "0.62500"},
        // Linear with sill, C0 0.5, C1 2, A1 20: gamma(5) = 1, gamma(10) = 1.5, variance 1.25.
        {"linear with sill", "modtyp= 4 \r\nCO= .5 \r\nC1= 2 \r\nA1= 20 \r\n", "1.11803"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid runs from 0 to 10 in steps of 5 on the line y = 0, so points 1 and 3 fall on
        // the data and only point 2 is kriged, to (1 + 3) / 2 = 2.
        writeFile(folder.file("data.txt"), "x y value\n0 0 1\n10 0 3\n");
        writeFile(folder.file("control.txt"),
                  std::string("$kcf\r\ntitle= 'Two data'\r\ndatfil= 'data.txt'\r\noutdir= ''\r\n"
                              "repfil= 'report.txt'\r\noutfil= 'kriged.txt'\r\nparfil= ''\r\nnumcol= 3 \r\n"
                              "icol_x= 1 \r\nicol_y= 2 \r\nicol_z= 3 \r\njordkrg= 1 \r\njpntkrg= 1 \r\n"
                              "jlockrg= 0 \r\nnest= 10 \r\ndstinc= 5 \r\nvalmis= -9999 \r\njsetint= 1 \r\n"
                              "xlint= 0 \r\nxhint= 10 \r\nylint= 0 \r\nyhint= 0 \r\njsetrad= 1 \r\n"
                              "radius= 100 \r\nminpts= 1 \r\nmaxpts= 10 \r\nsigsqr= 0 \r\nisomod= 1 \r\n") +
                      c.model + "jcomvar= 0 \r\nigrids= 0 \r\ngridfile= ''\r\n$end\r\n");
        ASSERT_EQ(runEngine(), 0) << readFile(folder.file("stdout.txt"));

        const std::string header = "     No" + blanks(11) + "X" + blanks(10) + blanks(11) + "Y" + blanks(10) +
                                   "   Predicted" + blanks(10) + "     SE_Pred\n";
        // The point number fills ten places and the other four fields 19 each, which is why 10.000
        // has 13 blanks before it where 0.000 has 14.
        const std::string expected = header +
                                     "         1" + blanks(14) + "0.000" + blanks(14) + "0.000" + blanks(12) +
                                     "1.00000" + blanks(12) + "0.00000\n" +
                                     "         2" + blanks(14) + "5.000" + blanks(14) + "0.000" + blanks(12) +
                                     "2.00000" + blanks(12) + c.error + "\n" +
                                     "         3" + blanks(13) + "10.000" + blanks(14) + "0.000" + blanks(12) +
                                     "3.00000" + blanks(12) + "0.00000\n";
        EXPECT_EQ(readFile(folder.file("kriged.txt")), expected);

        // The two exact hits are echoed to standard output, five values each.
        const std::string output = readFile(folder.file("stdout.txt"));
        int echoes = 0;
        for (const std::string& line : linesOf(output)) {
            std::istringstream in(line);
            double k, x, y, value, error;
            std::string rest;
            // Standard output holds other text as well, so a line counts only if it has five
            // numbers and nothing after them. Reading a sixth token must fail.
            if (!(in >> k >> x >> y >> value >> error) || (in >> rest)) continue;
            if ((k == 1 && x == 0 && value == 1 && error == 0) || (k == 3 && x == 10 && value == 3 && error == 0))
                ++echoes;
        }
        EXPECT_EQ(echoes, 2) << output;

        // Only the kriged point counts in the ranges.
        const SummaryFile kov = parseSummary(readFile(folder.file("out.kov")));
        ASSERT_EQ(kov.numbers.size(), 5u);
        EXPECT_EQ(kov.numbers[0], (std::vector<double>{0, 10}));
        EXPECT_EQ(kov.numbers[1], (std::vector<double>{0, 0}));
        // With a single kriged point, the low and high ends are the same number.
        EXPECT_EQ(kov.numbers[2], (std::vector<double>{2, 2}));
        ASSERT_EQ(kov.numbers[3].size(), 2u);
        // The expected text is already rounded to five decimals, so it is compared with a
        // tolerance. The next check can be exact, as both ends come from the same value.
        EXPECT_TRUE(near(kov.numbers[3][0], std::stod(c.error)));
        EXPECT_EQ(kov.numbers[3][0], kov.numbers[3][1]);
        EXPECT_EQ(kov.numbers[4], (std::vector<double>{3}));
    }
}

}  // namespace
