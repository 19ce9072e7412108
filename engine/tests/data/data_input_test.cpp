/*
 * Tests the way from data text to prepared points: counting and reading records, sorting, merging
 * duplicates, neighbour limits and statistics, first as separate functions and then together
 * through inputData. The function tests feed text from a string or fill the arrays by hand. The
 * stage tests write a data file to a temporary folder and check the returned Flow, the values and
 * data left in the run context, the session's boxes and lines, and the report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/data/data_file.hpp"
#include "engine/core/output/output_records.hpp"
#include "engine/core/stages/data_input.hpp"
#include "engine/core/stages/statistics.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/ui/testing/fake_session.hpp"

using namespace kestro::engine;
using kestro::numeric::FreeFormatReader;
using kestro::ui::testing::FakeSession;

namespace {

// Reads the text twice with one reader, first to count the records and then to keep the points.
// Without the rewind the second pass would start where the count ended.
DataSet readText(const std::string& text, DataColumns columns, float VALMIS, bool lognormal = false) {
    std::istringstream in(text);
    FreeFormatReader reader(in);
    DataSet data;
    data.recordCount = countRecords(reader, columns, VALMIS, kValueField).read.records;
    reader.rewind();
    readRecords(reader, columns, VALMIS, lognormal, data);
    return data;
}

// Three numbers to a record, then the positions, counted from 1, of x, y and the value.
const DataColumns kXyz{3, 1, 2, 3};

}  // namespace

TEST(DataRead, SkipsHeaderAndTextRecordsButCountsEveryNumericRecord) {
    const std::string text =
        "easting northing carbon\n"
        "1 2 3\n"
        "\n"
        "4 5\n6\n"          // one record over two lines
        "7 8 9 99 99\n"     // extra numbers ignored
        "10 x 12\n"         // not numbers: skipped
        "13 14 -9999\n"     // at VALMIS: counted, not kept
        "15 16\n";          // partial record at the end: not counted
    const DataSet data = readText(text, kXyz, -9999.0f);
    // The four are 1 2 3, then 4 5 6 joined from two lines, 7 8 9, and the record at VALMIS, which
    // appears in the count but not in the arrays below.
    EXPECT_EQ(data.recordCount, 4);
    EXPECT_EQ(data.Z, (std::vector<float>{3, 6, 9}));
    EXPECT_EQ(data.X, (std::vector<float>{1, 4, 7}));
    EXPECT_EQ(data.Y, (std::vector<float>{2, 5, 8}));
    // The rectangle covers kept points only: with the missing record at (13, 14) in it, xHigh
    // would be 13 and yHigh 14.
    EXPECT_EQ(data.rectangle.xLow, 1.0f);
    EXPECT_EQ(data.rectangle.xHigh, 7.0f);
    EXPECT_EQ(data.rectangle.yHigh, 8.0f);
}

TEST(DataRead, DropsValuesEqualToTheMissingCodeInSinglePrecision) {
    // 0.1000000001 rounds to the same 32-bit real as 0.1, so it is missing too.
    const DataSet data = readText("0 0 0.1\n1 1 0.1000000001\n2 2 0.10001\n3 3 -5\n4 4 7\n", kXyz, 0.1f);
    // All five records count, but only two are kept. The value -5 goes as well, so a value is
    // missing when it is at or below the code, not only when it equals it.
    EXPECT_EQ(data.recordCount, 5);
    EXPECT_EQ(data.Z, (std::vector<float>{0.10001f, 7.0f}));
    EXPECT_EQ(data.valueMin, 0.10001f);
    EXPECT_EQ(data.valueMax, 7.0f);
}

TEST(DataRead, TakesColumnsByPositionAndTheLogarithmWhenAsked) {
    // Four numbers to a record, with x third, y first and the value fourth, so "10 99 20 1" gives
    // the point (20, 10) and the 99 is passed over.
    const DataColumns columns{4, 3, 1, 4};
    const DataSet data = readText("10 99 20 1\n30 99 40 2.718281828\n", columns, 0.0f, true);
    EXPECT_EQ(data.X, (std::vector<float>{20, 40}));
    EXPECT_EQ(data.Y, (std::vector<float>{10, 30}));
    // The logarithm is the natural one: ln 1 = 0 and ln 2.718281828 is 1 within the tolerance.
    EXPECT_FLOAT_EQ(data.Z[0], 0.0f);
    EXPECT_NEAR(data.Z[1], 1.0f, 1e-6f);
}

// The offset brings a large first coordinate to 10000 with its sign kept: 250000.5 - 240000.5 =
// 10000, and -60000 + 50000 = -10000. Later records lose the same offset, so 250010.5 becomes
// 10010.
TEST(DataRead, FalseOriginComesFromTheFirstKeptRecordOnly) {
    struct Case {
        const char* name;
        std::string text;
        double xOffset, yOffset;
        std::vector<float> X, Y;
    };
    const Case cases[] = {
        // The first record is missing; the first kept one at x = 250000.5 moves x only.
        {"large x", "999999 5 -1\n250000.5 20 1\n250010.5 30 2\n", 240000.5, 0, {10000, 10010}, {20, 30}},
        {"negative y", "1 -60000 1\n2 -60001.25 2\n", 0, -50000, {1, 2}, {-10000, -10001.25f}},
        // 9999.99 itself is not beyond the limit; later large records never move the origin.
        {"first small", "9999.99 1 1\n500000 2 2\n", 0, 0, {9999.99f, 500000}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the missing code at 0, the value -1 drops the first record of "large x", so its x
        // of 999999 has no say in the origin.
        const DataSet data = readText(c.text, kXyz, 0.0f);
        EXPECT_EQ(data.origin.x, c.xOffset);
        EXPECT_EQ(data.origin.y, c.yOffset);
        EXPECT_EQ(data.X, c.X);
        EXPECT_EQ(data.Y, c.Y);
    }
}

TEST(DataPreparation, SortsByXThenYAndMergesRunsOfOneLocation) {
    DataSet data;
    data.X = {5, 9, 5, 1, 5, 5, 9};
    data.Y = {2, 0, 1, 4, 2, 2, 3};
    data.Z = {1, 10, 20, 30, 2, 6, 40};
    // The sort has to come before the merge: the three points at (5, 2) start at positions 0, 4
    // and 5 and only then lie side by side.
    sortData(data);
    EXPECT_EQ(data.X, (std::vector<float>{1, 5, 5, 5, 5, 9, 9}));
    EXPECT_EQ(data.Y, (std::vector<float>{4, 1, 2, 2, 2, 0, 3}));
    EXPECT_EQ(data.Z[1], 20.0f);  // (5, 1) before the three at (5, 2)

    // Seven points become five. The result has one entry for each location that was merged; the
    // four points that stand alone get none.
    const auto groups = mergeDuplicates(data);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].x, 5.0f);
    EXPECT_EQ(groups[0].y, 2.0f);
    EXPECT_EQ(groups[0].averaged, 3.0f);  // mean of 1, 2 and 6
    EXPECT_EQ(data.X, (std::vector<float>{1, 5, 5, 9, 9}));
    EXPECT_EQ(data.Y, (std::vector<float>{4, 1, 2, 0, 3}));
    EXPECT_EQ(data.Z, (std::vector<float>{30, 20, 3, 10, 40}));
}

// The coordinates less the false origin in 64 bits stay beside the 32-bit
// ones, which are they rounded, through the sort and the merge: records a
// millimetre apart near 10^4 keep their separation there.
TEST(DataPreparation, CoordinatesIn64BitsFollowTheirPoints) {
    const DataSet read = readText("250000.5 70000.25 1\n250001.0004 70000.7504 2\n250000.5 70001.25 7\n"
                                  "250000.5012 70000.25 4\n250000.5 70000.25 5\n",
                                  kXyz, 0.0f);
    // The set as read stays unsorted, as the reference for each record's own 64-bit coordinates.
    DataSet data = read;
    ASSERT_TRUE(data.hasCoordinates64());
    // The origin is x = 240000.5, so this is about 10000.5004. Exact equality holds because the
    // expected value is the same subtraction of 64-bit reals.
    EXPECT_EQ(data.X64[1], 250001.0004 - data.origin.x);
    EXPECT_EQ(data.Y64[1], 70000.7504 - data.origin.y);
    sortData(data);
    mergeDuplicates(data);  // the first and last records, one location: the value 3
    ASSERT_EQ(data.size(), 4);
    ASSERT_TRUE(data.hasCoordinates64());
    // Finds a point's record from its value: 3, the mean of 1 and 5, stands for record 0, 2 for
    // record 1, 7 for record 2, and the one left, 4, for record 3. This works only while the
    // values after the merge all differ.
    const auto recordOf = [](float value) -> std::size_t { return value == 3.0f ? 0 : value == 2.0f ? 1 : value == 7.0f ? 2 : 3; };
    for (std::size_t i = 0; i < data.X.size(); ++i) {
        // The 32-bit coordinate must be exactly the 64-bit one rounded, so a step that moves one
        // array has to move the other with it.
        EXPECT_EQ(data.X[i], static_cast<float>(data.X64[i])) << i;
        EXPECT_EQ(data.Y[i], static_cast<float>(data.Y64[i])) << i;
        // Each point keeps its own record's 64-bit coordinates: the values tell which.
        EXPECT_EQ(data.X64[i], read.X64[recordOf(data.Z[i])]) << i;
        EXPECT_EQ(data.Y64[i], read.Y64[recordOf(data.Z[i])]) << i;
    }
    // The fourth record lies 1.2 mm beside the first, about one step of a
    // 32-bit real near 10^4; its 64-bit x keeps the 1.2 mm.
    EXPECT_NEAR(read.X64[3] - read.X64[0], 0.0012, 1E-9);
}

TEST(DataPreparation, NeighbourLimitsFollowTheRecordCount) {
    struct Case {
        std::int32_t MINPTS, MAXPTS;
        std::int64_t records;
        std::int32_t minimum, maximum;
    };
    const Case cases[] = {
        {10, 100, 100, 10, 101},  // MAXPTS not below the count
        {90, 60, 50, 50, 51},     // MINPTS above the count
        {10, 99, 100, 10, 99},
        {100, 200, 100, 100, 101},
    };
    for (const Case& c : cases) {
        RunValues values;
        values.MINPTS = c.MINPTS;
        values.MAXPTS = c.MAXPTS;
        // MINPTS is cut to the record count, and a MAXPTS at or above the count becomes the count
        // plus 1. With 50 records, 90 and 60 become 50 and 51; with 100 records, a MAXPTS of 99
        // stays.
        adjustNeighbourLimits(values, c.records);
        EXPECT_EQ(values.MINPTS, c.minimum);
        EXPECT_EQ(values.MAXPTS, c.maximum);
    }
}

TEST(DataStatisticsTest, MeanVarianceAndColourRangeByHand) {
    const std::vector<float> values = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    const DataStatistics stats = dataStatistics(values, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(stats.MEAN, 1.0f);
    // The divisor is the number of values less one, 9 for these ten.
    EXPECT_FLOAT_EQ(stats.VAR, 10.0f);  // (9 x 1 + 81) / 9
    // The range is the mean less and plus two standard deviations, held within the data: 1 - 6.32
    // lies below the smallest value, so the low end is 0, while 1 + 6.32 = 7.32 stays under the
    // largest, 10.
    EXPECT_FLOAT_EQ(stats.colourLow, 0.0f);
    EXPECT_NEAR(stats.colourHigh, 1.0f + 2.0f * std::sqrt(10.0f), 1e-5f);

    // Large values with a small spread keep their variance.
    const std::vector<float> shifted = {1000001, 1000002, 1000003};
    // The squares are near 10^12, where a 32-bit real cannot show a difference of 1, so a variance
    // taken from sums of squares in that precision would be lost. By hand it is (1 + 0 + 1) / 2 =
    // 1.
    const DataStatistics shiftedStats = dataStatistics(shifted, 1000001, 1000003);
    EXPECT_FLOAT_EQ(shiftedStats.MEAN, 1000002.0f);
    EXPECT_FLOAT_EQ(shiftedStats.VAR, 1.0f);
}

// The data input stage as the run calls it, with its questions and report lines.
class DataInputStage : public ::testing::Test {
protected:
    void SetUp() override {
        run.writableSettings().DATFIL = folder.file("data.txt");
        run.writableSettings().NUMCOL = 3;
        run.writableSettings().ICOL_X = 1;
        run.writableSettings().ICOL_Y = 2;
        run.writableSettings().ICOL_Z = 3;
        run.writableSettings().VALMIS = -9999;
        run.writableSettings().MINPTS = 10;
        run.writableSettings().MAXPTS = 100;
        // The values are worked out from the settings, so this follows the assignments above. A
        // test that changes a setting afterwards has to repeat it, or the stage still sees the old
        // limits.
        run.values = valuesFromSettings(run.settings());
        run.text = &session.text;
        run.report.open(folder.file("report.txt"));
    }
    // `count` records on a line each, value 1 + i % 7 at (i, 2i).
    void writeRecords(int count, int missing = 0) {
        std::string text = "x y z\n";
        // The first `missing` records hold -9999, the VALMIS set in SetUp, so they are counted but
        // not kept.
        for (int i = 0; i < count; ++i)
            text += std::to_string(i) + " " + std::to_string(2 * i) + " " +
                    (i < missing ? std::string("-9999") : std::to_string(1 + i % 7)) + "\n";
        kestro::engine::testing::writeFile(run.settings().DATFIL, text);
    }
    // Commits the report before reading the file back, so it is called after the stage has run.
    std::string report() {
        run.report.commit();
        return kestro::engine::testing::readFile(folder.file("report.txt"));
    }

    kestro::files::testing::TempFolder folder;
    FakeSession session;
    // Built from session, which must therefore be declared before it.
    RunContext run{session};
};

TEST_F(DataInputStage, LimitsUseTheRecordCountAndStatisticsTheKeptPoints) {
    // 150 records are counted and 50 kept, which shows which number the limits follow: 200 and 160
    // become 150 and 151, where the kept points would give 50 and 51.
    writeRecords(150, 100);
    run.writableSettings().MINPTS = 200;
    run.writableSettings().MAXPTS = 160;
    run.values = valuesFromSettings(run.settings());
    ASSERT_EQ(inputData(run), Flow::Continue);
    EXPECT_EQ(run.data.recordCount, 150);
    EXPECT_EQ(run.data.size(), 50);
    EXPECT_EQ(run.values.MINPTS, 150);
    EXPECT_EQ(run.values.MAXPTS, 151);
    // The settings stay as the control file gave them.
    EXPECT_EQ(run.settings().MINPTS, 200);
    EXPECT_EQ(run.settings().MAXPTS, 160);
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_TRUE(session.hasLine("         Reading & Sorting Data ..."));
    const std::string text = report();
    EXPECT_NE(text.find("\n  Data File :" + run.settings().DATFIL), std::string::npos);
}

TEST_F(DataInputStage, ScopeQuestionsAtTheirLimits) {
    struct Case {
        const char* name;
        int records;
        bool local;
        std::optional<kestro::ui::Answer> answer;
        bool boxShown, localAfter;
    };
    // A global run is asked about only above 5000 records, and the answer decides. A local run
    // below 100 records gets a box with OK alone and becomes global without a choice.
    const Case cases[] = {
        {"5001 global, Yes", 5001, false, kestro::ui::Answer::Yes, true, true},
        {"5001 global, No", 5001, false, kestro::ui::Answer::No, true, false},
        {"5000 global", 5000, false, std::nullopt, false, false},
        {"99 local", 99, true, std::nullopt, true, false},
        {"100 local", 100, true, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session and context for each case, so boxes and data from one case do not reach
        // the next.
        FakeSession questions;
        RunContext scoped{questions};
        scoped.writableSettings() = run.settings();
        scoped.values = run.values;
        // Set after the values are copied, which would otherwise overwrite it.
        scoped.values.localVariogram = c.local;
        if (c.answer) questions.answers.push_back(*c.answer);
        writeRecords(c.records);
        ASSERT_EQ(inputData(scoped), Flow::Continue);
        // An ASSERT, because boxes[0] is read below and must exist.
        ASSERT_EQ(questions.boxes.size(), c.boxShown ? 1u : 0u);
        EXPECT_EQ(scoped.values.localVariogram, c.localAfter);
        if (!c.boxShown) continue;
        const auto& box = questions.boxes[0];
        EXPECT_EQ(box.title, "KESTRO");
        if (c.local) {
            EXPECT_EQ(box.text, kLocalToGlobalText);
            EXPECT_EQ(box.icon, kestro::ui::Icon::Stop);
            EXPECT_EQ(box.buttons, kestro::ui::Buttons::Ok);
        } else {
            EXPECT_EQ(box.text,
                      "No. of Data > 5000, It is recommended to use Local Variogram.    Doyou want to use "
                      "Local Variogram? ");
            EXPECT_EQ(box.icon, kestro::ui::Icon::Question);
            EXPECT_EQ(box.buttons, kestro::ui::Buttons::YesNo);
        }
    }
}

TEST_F(DataInputStage, ThreeRecordDuplicateGivesOnePointAndOneLinePair) {
    kestro::engine::testing::writeFile(run.settings().DATFIL,
                            "250000.5 3.25 1\n250000.5 3.25 2\n250020 9 5\n250000.5 3.25 6\n");
    // The duplicates are records 1, 2 and 4, with another location between them, so they meet only
    // after sorting. Their mean is (1 + 2 + 6) / 3 = 3.
    ASSERT_EQ(inputData(run), Flow::Continue);
    EXPECT_EQ(run.data.size(), 2);
    EXPECT_EQ(run.data.Z[0], 3.0f);
    // The point is stored less its false origin of 240000.5, while the report line below shows the
    // coordinate as the file had it, 250000.5.
    EXPECT_EQ(run.data.X[0], 10000.0f);
    const std::string text = report();
    const std::string pair =
        "          Duplicate point at X, Y      250000.5000           3.2500\n"
        "          Averaged :           3.0000\n";
    const auto first = text.find(pair);
    ASSERT_NE(first, std::string::npos) << text;
    // The search starts behind the first pair, so a second line for the same location would be
    // found here.
    EXPECT_EQ(text.find("Duplicate", first + pair.size()), std::string::npos);
}

TEST_F(DataInputStage, StopsOnDataThatCannotBeKriged) {
    struct Case {
        const char* name;
        std::string data;
        bool lognormal;
        std::string messageStart;
    };
    // The first case leaves no point at all, the second a single location once its two records are
    // merged. In the third, 0 is above VALMIS and so is kept, but has no logarithm.
    const Case cases[] = {
        {"all missing", "1 1 -9999\n2 2 -9999\n", false, " ERROR - "},
        {"one location", "1 1 4\n1 1 5\n", false, " ERROR - "},
        {"logarithm of 0", "1 1 4\n2 2 0\n3 3 1\n", true, " ERROR - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession stops;
        RunContext stopped{stops};
        stopped.writableSettings() = run.settings();
        stopped.text = &stops.text;
        stopped.switches.lognormal = c.lognormal;
        // Each case overwrites the same data file, so the file must be written before inputData is
        // called.
        kestro::engine::testing::writeFile(run.settings().DATFIL, c.data);
        EXPECT_EQ(inputData(stopped), Flow::Stop);
        EXPECT_TRUE(stops.hasLineStarting(c.messageStart));
    }
}

TEST_F(DataInputStage, FewerThanTwoRecordsAndMissingFileStopWithTheirMessages) {
    // The header is skipped, so the file has a single record, one short of the two that are
    // needed.
    kestro::engine::testing::writeFile(run.settings().DATFIL, "header\n1 2 3\n");
    EXPECT_EQ(inputData(run), Flow::Stop);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, "Error in Data file ");
    EXPECT_EQ(session.boxes[0].title, "KESTRO");
    EXPECT_EQ(session.boxes[0].icon, kestro::ui::Icon::Stop);

    FakeSession missing;
    RunContext absent{missing};
    absent.writableSettings() = run.settings();
    absent.writableSettings().DATFIL = folder.file("nothing.txt");
    absent.text = &missing.text;
    EXPECT_EQ(inputData(absent), Flow::Stop);
    // The message shows the file name filled with blanks to 200 characters. The path must not be
    // longer than that: the subtraction is unsigned and would wrap to a huge length.
    const std::string padded = absent.settings().DATFIL + std::string(200 - absent.settings().DATFIL.size(), ' ');
    EXPECT_TRUE(missing.hasLine(" data file : " + padded));
    EXPECT_TRUE(missing.hasLine(" ERROR - data file does not exist,"));
}
