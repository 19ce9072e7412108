// The count and read passes: unreadable records, the missing-value code and
// the random thinning of large files.
#include <gtest/gtest.h>

#include <sstream>

#include "auxiliary/pairstat/lib/data_intake.hpp"

namespace kestro::pairstat {
namespace {

PairstatRequest threeColumns(float missingValue) {
    PairstatRequest request;
    request.columnCount = 3;
    request.xColumn = 1;
    request.yColumn = 2;
    request.valueColumn = 3;
    request.missingValue = missingValue;
    return request;
}

TEST(DataIntake, SkipsUnreadableRecordsAndValuesAtOrBelowTheCode) {
    std::istringstream text(
        "x y z\n"
        "1 2 5\n"
        "3 4 -99\n"           // equal to the code: dropped
        "5 6 -98.9999999\n"   // the code once rounded to 32 bits: dropped
        "7 8 -98.999\n"       // above it: kept
        "9 10 -120\n"         // below: dropped
        "11 12 abc\n"         // unreadable: skipped
        "13 14\n15\n");       // continues over lines
    numeric::FreeFormatReader reader(text);
    EXPECT_EQ(countRecords(reader, threeColumns(-99.0f)).records, 6);
    reader.rewind();
    const PointSet points = readPoints(reader, threeColumns(-99.0f), 1.0f);
    EXPECT_EQ(points.x, (std::vector<double>{1, 7, 13}));
    EXPECT_EQ(points.y, (std::vector<double>{2, 8, 14}));
    EXPECT_EQ(points.value, (std::vector<double>{5, -98.999, 15}));
}

TEST(DataIntake, ThinningStartsAboveTenThousandRecords) {
    EXPECT_EQ(keepProbability(0), 1.0f);
    EXPECT_EQ(keepProbability(10000), 1.0f);
    EXPECT_EQ(keepProbability(10006), 10000.0f / 10006.0f);
    EXPECT_EQ(keepProbability(40000), 0.25f);
}

std::string records(int count, bool withDroppedRecords) {
    std::ostringstream text;
    for (int i = 0; i < count; ++i) {
        text << i << ' ' << 2 * i << ' ' << i % 7 << '\n';
        if (withDroppedRecords && i % 3 == 0) text << "1 1 -5\nheader words\n";
    }
    return text.str();
}

TEST(DataIntake, ThinningDrawsOnlyForKeptCandidatesAndRepeatsEveryRun) {
    const float probability = keepProbability(40000);
    std::istringstream plainText(records(40000, false));
    numeric::FreeFormatReader plain(plainText);
    const PointSet first = readPoints(plain, threeColumns(-1.0f), probability);
    plain.rewind();
    const PointSet again = readPoints(plain, threeColumns(-1.0f), probability);
    EXPECT_EQ(first.x, again.x);

    // Dropped and unreadable records draw no number, so they leave the
    // sample of the other records unchanged.
    std::istringstream mixedText(records(40000, true));
    numeric::FreeFormatReader mixed(mixedText);
    const PointSet withDropped = readPoints(mixed, threeColumns(-1.0f), probability);
    EXPECT_EQ(first.x, withDropped.x);
    EXPECT_EQ(first.value, withDropped.value);

    // About a quarter is kept (binomial standard deviation about 87).
    EXPECT_GT(first.size(), 9500u);
    EXPECT_LT(first.size(), 10500u);
}

}  // namespace
}  // namespace kestro::pairstat
