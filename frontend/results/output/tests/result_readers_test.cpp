// Reading the kriged output file and "out.kov", and where a drawing's
// ranges come from.
#include <gtest/gtest.h>

#include <chrono>

#include "frontend/results/output/kriged_output.hpp"
#include "frontend/results/output/map_ranges.hpp"
#include "platform/files/testing/temp_folder.hpp"

using namespace kestro::frontend;

namespace {

// Supplies texts in the layouts of the two files; the tests write them into the temporary folder
// that they then hand to findRanges as its directory.
class ResultReaders : public ::testing::Test, protected kestro::files::testing::TempFolder {
protected:
    // The kriged output file as the engine lays it out.
    static std::string krigedText(const std::string& records) {
        return "     No           X                     Y                     Predicted             SE_Pred\n" +
               records;
    }
    // The ranges differ on purpose from those of kThreeRecords: x ends at 100 here and at 50
    // there, and the count is 3 against 2 scanned, so a test can tell which source was used. The
    // blanks after the name check that padding does not prevent a match.
    static std::string summaryText(const std::string& name, const std::string& prediction = "1.5 2.5") {
        return " 0. 100.\n 10. 50.\n " + prediction + "\n 0.2 0.7\n 3\n " + name + std::string(90, ' ') + "\n";
    }
    // Sets the time back by an hour instead of waiting between writes, so the order does not hang
    // on how finely the file system keeps time.
    void makeOlder(const std::string& name) const {
        const std::filesystem::path older = file(name);
        std::filesystem::last_write_time(older, std::filesystem::last_write_time(older) - std::chrono::hours(1));
    }
};

// The second record's prediction is missing. Its y of 40 is the largest of the three, so a scan
// that wrongly took the record in would show it in the y maximum.
const std::string kThreeRecords =
    "         1           10.000            20.000             1.50000             0.20000\n"
    "         2           30.000            40.000         -9999.00000             0.00000\n"
    "         3           50.000             5.000             2.50000             0.70000\n";

TEST_F(ResultReaders, RecordsAreFiveItemsWhateverTheLineLayout) {
    // The first record spreads over three lines with a comma among its items, and a blank line
    // comes before the second. Only the count of five items marks where a record ends.
    const auto file = write("kriged.txt", "No X Y Predicted SE\r\n1 2\n3, 4\n5\n\n6 7 8 9 10\n");
    KrigedOutputReader reader(file);
    const auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->point, 1);
    EXPECT_EQ(first->standardError, 5);
    const auto second = reader.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->x, 7);
    EXPECT_EQ(second->standardError, 10);
    EXPECT_FALSE(reader.next());
    // Running out of items between two records is the ordinary end, not a failure.
    EXPECT_FALSE(reader.failure());
}

TEST_F(ResultReaders, AFileThatCannotBeReadOnSaysWhereAndWhy) {
    struct Case {
        const char* text;
        ReadFault fault;
        std::size_t line;
    };
    const std::vector<Case> cases = {
        {"header\n1 2 3 4 5\n6 7 8\n", ReadFault::EndOfFile, 3},
        {"header\n1 2 3 4 5\n6 7 8 ******** 10\n", ReadFault::NotANumber, 3},
        {"header\n1 2 x 4 5\n", ReadFault::NotANumber, 2},
    };
    for (const Case& c : cases) {
        KrigedOutputReader reader(write("kriged.txt", c.text));
        // Reads up to the fault; good records before it are still handed out, so the failure is
        // looked at only after the loop.
        while (reader.next()) {
        }
        ASSERT_TRUE(reader.failure()) << c.text;
        EXPECT_EQ(reader.failure()->fault, c.fault) << c.text;
        EXPECT_EQ(reader.failure()->line, c.line) << c.text;
    }
    KrigedOutputReader missing(path() / "no such file.txt");
    // Constructing a reader on a missing file does not throw; the first read gives nothing and the
    // failure then says why.
    EXPECT_FALSE(missing.next());
    ASSERT_TRUE(missing.failure());
    EXPECT_EQ(missing.failure()->fault, ReadFault::NoSuchFile);
    EXPECT_EQ(missing.failure()->number(), 53);
    EXPECT_EQ(missing.failure()->describe(), "The file " + (path() / "no such file.txt").string() + " does not exist.");
    // A folder exists, so it must be reported as unreadable rather than as missing.
    KrigedOutputReader aFolder(path());
    EXPECT_FALSE(aFolder.next());
    EXPECT_EQ(aFolder.failure()->fault, ReadFault::Unreadable);
}

// Missing predictions are neither counted nor widen a range; a point
// without an estimate (a negative standard error: the engine's -99 of a
// failed point) is counted and widens the map's area, not its values.
TEST_F(ResultReaders, TheScanSkipsMissingPredictions) {
    const auto ranges = scanKrigedFile(write("kriged.txt", krigedText(kThreeRecords)));
    ASSERT_TRUE(std::holds_alternative<MapRanges>(ranges));
    const MapRanges& r = std::get<MapRanges>(ranges);
    EXPECT_EQ(r.pointCount, 2);
    EXPECT_TRUE(r.anyEstimate);
    EXPECT_EQ(r.x.minimum, 10);
    EXPECT_EQ(r.x.maximum, 50);
    EXPECT_EQ(r.y.minimum, 5);
    // The maximum is 20 and not 40, because the record with y = 40 has no prediction.
    EXPECT_EQ(r.y.maximum, 20);
    EXPECT_EQ(r.prediction.minimum, 1.5);
    EXPECT_EQ(r.prediction.maximum, 2.5);
    EXPECT_EQ(r.error.minimum, 0.2);
    EXPECT_EQ(r.error.maximum, 0.7);

    // Two failed points and one missing prediction: the failed ones count and widen the area, but
    // leave the value ranges empty. The x maximum of 1 shows that the missing record at x = 2 was
    // left out.
    const auto failed =
        scanKrigedFile(write("failed.txt", krigedText("1 0 0 -99 -99\n2 1 1 -99 -99\n3 2 2 -9999 0\n")));
    const MapRanges& f = std::get<MapRanges>(failed);
    EXPECT_EQ(f.pointCount, 2);
    EXPECT_FALSE(f.anyEstimate);
    EXPECT_TRUE(f.prediction.empty());
    EXPECT_TRUE(f.error.empty());
    EXPECT_EQ(f.x.maximum, 1);

    // Among estimates: a prediction of -99 with a standard error of 0 or
    // more is a value; any negative standard error is none.
    const auto mixed = scanKrigedFile(write(
        "mixed.txt", krigedText("1 0 0 -99 -99\n2 5 1 -99 0\n3 9 7 3.5 0.25\n4 -4 2 7 -1\n5 2 2 -9999 -5\n")));
    const MapRanges& m = std::get<MapRanges>(mixed);
    // Four of the five records count. The last has both a missing prediction and a negative
    // standard error, and the missing prediction decides.
    EXPECT_EQ(m.pointCount, 4);
    EXPECT_TRUE(m.anyEstimate);
    EXPECT_EQ(m.prediction.minimum, -99);
    EXPECT_EQ(m.prediction.maximum, 3.5);
    EXPECT_EQ(m.error.minimum, 0);
    EXPECT_EQ(m.error.maximum, 0.25);
    // This minimum comes from the fourth record, a failed point, whose prediction of 7 stays out
    // of the values: their maximum is 3.5.
    EXPECT_EQ(m.x.minimum, -4);
    EXPECT_EQ(m.x.maximum, 9);
    EXPECT_EQ(m.y.maximum, 7);

    // A file with a header alone is a successful scan with no points, not a failure.
    const auto empty = scanKrigedFile(write("header only.txt", krigedText("")));
    EXPECT_EQ(std::get<MapRanges>(empty).pointCount, 0);
    EXPECT_TRUE(std::get<MapRanges>(empty).x.empty());
}

TEST_F(ResultReaders, TheSummaryFileGivesRangesCountAndName) {
    const auto summary = readSummaryFile(write("out.kov", summaryText("kriged.txt")));
    ASSERT_TRUE(std::holds_alternative<SummaryRecord>(summary));
    const SummaryRecord& s = std::get<SummaryRecord>(summary);
    EXPECT_EQ(s.fileName, "kriged.txt");
    EXPECT_EQ(s.ranges.x.maximum, 100);
    EXPECT_EQ(s.ranges.y.minimum, 10);
    EXPECT_EQ(s.ranges.prediction.maximum, 2.5);
    EXPECT_EQ(s.ranges.error.minimum, 0.2);
    EXPECT_EQ(s.ranges.pointCount, 3);

    // Only the x and y pairs are there, so the text runs out where the prediction minimum is due.
    const auto shortFile = readSummaryFile(write("short.kov", " 0. 100.\n 10. 50.\n"));
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(shortFile));
    EXPECT_EQ(std::get<ReadFailure>(shortFile).fault, ReadFault::EndOfFile);
    const auto garbled = readSummaryFile(write("garbled.kov", " 0. 100.\n ten 50.\n"));
    EXPECT_EQ(std::get<ReadFailure>(garbled).fault, ReadFault::NotANumber);
    EXPECT_EQ(std::get<ReadFailure>(garbled).line, 2u);
}

// "out.kov" is taken when it names the file (blanks around the name do not
// matter); otherwise, and without one, the file is scanned.
TEST_F(ResultReaders, RangesComeFromTheSummaryOnlyWhenItBelongsToTheFile) {
    // There is no summary yet, so the first search has to scan.
    write("kriged.txt", krigedText(kThreeRecords));
    auto found = findRanges(path(), "kriged.txt");
    ASSERT_TRUE(std::holds_alternative<FoundRanges>(found));
    EXPECT_FALSE(std::get<FoundRanges>(found).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(found).ranges.x.maximum, 50);

    // Written after the kriged file, so the summary is not the older of the two; equal times would
    // be accepted as well.
    write("out.kov", summaryText("kriged.txt"));
    found = findRanges(path(), "kriged.txt");
    EXPECT_TRUE(std::get<FoundRanges>(found).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(found).ranges.x.maximum, 100);
    EXPECT_EQ(std::get<FoundRanges>(found).ranges.pointCount, 3);

    // The summary still names kriged.txt, so asking for other.txt leads to a scan although the
    // records are the same.
    write("other.txt", krigedText(kThreeRecords));
    found = findRanges(path(), "other.txt");
    EXPECT_FALSE(std::get<FoundRanges>(found).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(found).ranges.pointCount, 2);
}

// A summary that cannot describe the file's maps is passed over: one left
// by an earlier run (older than the file), one whose run kriged no point
// (its ranges run from 9.9E10 down to -9.9E10), and one whose ranges took
// failed points' -99 for values (no standard error is negative).
TEST_F(ResultReaders, AStaleOrEmptySummaryIsPassedOver) {
    write("kriged.txt", krigedText(kThreeRecords));
    write("out.kov", summaryText("kriged.txt"));
    // Name and ranges fit here, so age alone can cause the refusal.
    makeOlder("out.kov");
    EXPECT_FALSE(std::get<FoundRanges>(findRanges(path(), "kriged.txt")).fromSummary);

    // Writing the summary again makes it current, which leaves the inverted prediction range as
    // the only ground for refusal.
    write("out.kov", summaryText("kriged.txt", "9.9E10 -9.9E10"));
    const auto found = findRanges(path(), "kriged.txt");
    EXPECT_FALSE(std::get<FoundRanges>(found).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(found).ranges.prediction.maximum, 2.5);

    // The kriged file is rewritten before the summary; the other way round, the summary could be
    // refused for its age and the check on the standard error would go untested.
    write("kriged.txt", krigedText(kThreeRecords + "         4           60.000            10.000           -99.00000"
                                                   "           -99.00000\n"));
    write("out.kov", " 0. 100.\n 10. 50.\n -99 2.5\n -99 0.7\n 4\n kriged.txt\n");
    const auto failed = findRanges(path(), "kriged.txt");
    EXPECT_FALSE(std::get<FoundRanges>(failed).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(failed).ranges.prediction.minimum, 1.5);
    EXPECT_EQ(std::get<FoundRanges>(failed).ranges.error.minimum, 0.2);
    // Four records less the missing one: the failed point at x = 60 is counted, though its -99
    // stays out of both value ranges.
    EXPECT_EQ(std::get<FoundRanges>(failed).ranges.pointCount, 3);

    // A prediction of -99 with standard errors of 0 and more is a value.
    write("out.kov", " 0. 100.\n 10. 50.\n -99 2.5\n 0 0.7\n 4\n kriged.txt\n");
    // Compared with the summary refused above, only the smallest standard error has changed, from
    // -99 to 0, and that is enough for it to be accepted.
    const auto valued = findRanges(path(), "kriged.txt");
    EXPECT_TRUE(std::get<FoundRanges>(valued).fromSummary);
    EXPECT_EQ(std::get<FoundRanges>(valued).ranges.prediction.minimum, -99);
}

TEST_F(ResultReaders, AGarbledSummaryOrAMissingFileIsAFailure) {
    // The x pair is complete and the fault comes at the y minimum. No kriged file has been written
    // in this test, so a failure naming out.kov shows that the summary is read first and that its
    // fault is not hidden by a scan.
    write("out.kov", " 0. 100.\n x\n");
    auto found = findRanges(path(), "kriged.txt");
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(found));
    EXPECT_EQ(std::get<ReadFailure>(found).file, path() / "out.kov");

    // With the summary gone the search goes on to the scan, and the failure now names the kriged
    // file.
    std::filesystem::remove(path() / "out.kov");
    found = findRanges(path(), "kriged.txt");
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(found));
    EXPECT_EQ(std::get<ReadFailure>(found).fault, ReadFault::NoSuchFile);
    EXPECT_EQ(std::get<ReadFailure>(found).file, path() / "kriged.txt");
}

}  // namespace
