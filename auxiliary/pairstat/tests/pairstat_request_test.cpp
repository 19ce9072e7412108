// Reading "variogen" and the checks that keep bad requests away from the
// pair loop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "auxiliary/pairstat/lib/pairstat_request.hpp"

namespace kestro::pairstat {
namespace {

// Feeds request text to readRequest through a string stream, so that no file is needed, and checks
// requests with requestProblem. Reading and judging are tested apart: readRequest turns text into
// a request or an error that names the line, while requestProblem looks at the numbers of a
// request already read and returns an empty string when they are usable. A lag count of 0 or a
// column beyond the record is therefore a matter for the second step.
RequestResult readText(const std::string& text) {
    std::istringstream in(text);
    return readRequest(in);
}

TEST(PairstatRequest, ReadsTheFiveLinesAsTheWorkbenchWritesThem) {
    const RequestResult result = readText(
        "C:\\data\\field one.txt   \r\n"
        " 3            1             2             3 \r\n"
        "-99 \r\n"
        " 0            20 \r\n"
        " 50 \r\n");
    // Stops the test when nothing was read, since the next line dereferences the optional.
    ASSERT_TRUE(result.request) << result.error;
    const PairstatRequest& request = *result.request;
    // The blank inside the name belongs to it; the blanks and the carriage return after it do not.
    EXPECT_EQ(request.dataFile, "C:\\data\\field one.txt");
    EXPECT_EQ(request.columnCount, 3);
    EXPECT_EQ(request.xColumn, 1);
    EXPECT_EQ(request.yColumn, 2);
    EXPECT_EQ(request.valueColumn, 3);
    EXPECT_EQ(request.missingValue, -99.0f);
    EXPECT_EQ(request.maximumDistance, 0.0f);
    EXPECT_EQ(request.lagCount, 20);
    EXPECT_EQ(request.lagTolerance, 50.0f);
}

TEST(PairstatRequest, TakesANameOfTwoHundredCharactersAndContinuesShortLines) {
    const std::string name(198, 'a');
    const RequestResult result =
        readText(name + "bc   \n4,1\n2 3\n0.1\n2.5e3\n3000\n25\n");
    ASSERT_TRUE(result.request) << result.error;
    EXPECT_EQ(result.request->dataFile, name + "bc");
    EXPECT_EQ(result.request->valueColumn, 3);
    // Compared with 0.1f because the code is held as a 32-bit real; the double 0.1 would not be
    // equal to it.
    EXPECT_EQ(result.request->missingValue, 0.1f);
    EXPECT_EQ(result.request->maximumDistance, 2500.0f);
    EXPECT_EQ(result.request->lagCount, kMaximumLagCount);  // 3000 reduced
    EXPECT_EQ(result.request->lagTolerance, 25.0f);
}

// Editors that write a byte-order mark at the start of a file.
TEST(PairstatRequest, AByteOrderMarkBeforeTheNameIsNoPartOfIt) {
    // A hex escape takes in as many hex digits as follow. It ends at the p of points.txt, but a
    // name starting with a digit or a letter from a to f would be drawn into it.
    const RequestResult result = readText("\xEF\xBB\xBFpoints.txt\r\n3 1 2 3\r\n-99\r\n0 10\r\n50\r\n");
    ASSERT_TRUE(result.request) << result.error;
    EXPECT_EQ(result.request->dataFile, "points.txt");
}

TEST(PairstatRequest, LinesThatDoNotReadNameTheLineAndWhatWasExpected) {
    struct Case {
        std::string text;
        const char* expected;
    };
    for (const Case& c : {
             // A name longer than the limit is refused, never cut to another file's.
             Case{std::string(198, 'd') + "bc tail\n3 1 2 3\n0\n0 10\n50\n",
                  "line 1: the data file name has 205 characters, more than the 200"},
             Case{"d\n3 1 2 x\n0\n0 10\n50\n", "line 2: expected"},
             Case{"d\n3 1 2.5 3\n0\n0 10\n50\n", "line 2: expected whole numbers"},
             Case{"d\n3 1 2 3\nnone\n0 10\n50\n", "line 3: expected the missing-value code"},
             Case{"d\n3 1 2 3\n0\n0 ten\n50\n", "line 4: expected"},
             Case{"d\n3 1 2 3\n0\n0 10.5\n50\n", "line 4: expected a whole number of lags"},
             Case{"d\n3 1 2 3\n0\n0 10\n", "line 5: the file ends before"},
             Case{"", "line 2: the file ends before"},
         }) {
        SCOPED_TRACE(c.text);
        const RequestResult result = readText(c.text);
        EXPECT_FALSE(result.request);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(PairstatRequest, ProblemsWithLagsAndColumnsAreNamed) {
    // Sits on the limits on purpose: 75 columns is the most allowed, the value column is the last
    // of them and 1 is the fewest lags. A check that is off by one would refuse it.
    PairstatRequest good;
    good.columnCount = 75;
    good.xColumn = 1;
    good.yColumn = 2;
    good.valueColumn = 75;
    good.lagCount = 1;
    EXPECT_EQ(requestProblem(good), "");

    struct Case {
        void (*change)(PairstatRequest&);
        const char* expected;
    };
    // With 0 columns the x, y and value columns are out of range as well, yet the text must name
    // the column count, which is the actual cause.
    for (const Case& c : {
             Case{[](PairstatRequest& r) { r.lagCount = 0; }, "number of lags is 0"},
             Case{[](PairstatRequest& r) { r.lagCount = -5; }, "number of lags is -5"},
             Case{[](PairstatRequest& r) { r.columnCount = 76; }, "number of columns is 76"},
             Case{[](PairstatRequest& r) { r.columnCount = 0; }, "number of columns is 0"},
             Case{[](PairstatRequest& r) { r.xColumn = 0; }, "the x column is 0"},
             Case{[](PairstatRequest& r) { r.yColumn = 76; }, "the y column is 76"},
             Case{[](PairstatRequest& r) {
                      // With 3 columns, x in 1 and y in 2 stay valid, so the value column 4 is the
                      // one thing wrong.
                      r.columnCount = 3;
                      r.valueColumn = 4;
                  },
                  "the value column is 4"},
         }) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        PairstatRequest request = good;
        c.change(request);
        const std::string problem = requestProblem(request);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace kestro::pairstat
