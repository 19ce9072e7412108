// The column scan without a window: the count of lines 2 to 4, the columns
// proposed, the checks of the chooser's OK, and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/columns/count/column_count.hpp"

using namespace kestro::frontend;

namespace {

ColumnScan scanText(const std::string& text) {
    std::istringstream in(text);
    return scanDataLines(in);
}

TEST(ColumnCount, AThirdOfTheItemsOnLinesTwoToFour) {
    const struct {
        const char* text;
        std::size_t items;
        int columns;
    } cases[] = {
        {"x y z\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n", 15, 5},
        {"x y z\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5 6\n", 16, 5},       // 16 / 3 = 5.33
        {"x y z\n1 2 3 4 5\n1 2 3 4 5 6\n1 2 3 4 5 6 7\n", 18, 6},
        // A header of any number of words on line 1 changes nothing.
        {"easting northing carbon depth ph moisture\n1 2 3\n4 5 6\n7 8 9\n", 9, 3},
        // Commas count as blanks do, also with blanks beside them.
        {"h\n12.5,301.2,7\n12.5, 301.2 ,7\n12.5 301.2 7\n", 9, 3},
        // Line ends of another system, and a last line without its end.
        {"h\r\n1 2 3\r\n4 5 6\r\n7 8 9", 9, 3},
        // A word is one item; lines after the fourth are not read.
        {"h\n1 n/a 3\n4 5 6\n7 8 9\n1 2 3 4 5 6 7 8 9\n", 9, 3},
        // Tabs and several blanks are one separator.
        {"h\n1\t\t2   3\n4 5 6\n7 8 9\n", 9, 3},
        // Two items on three lines: no whole column.
        {"h\n1\n2\n\n", 2, 0},
    };
    for (const auto& c : cases) {
        const ColumnScan scan = scanText(c.text);
        ASSERT_EQ(scan.status, ScanStatus::Ok) << c.text;
        EXPECT_EQ(scan.itemCount, c.items) << c.text;
        EXPECT_EQ(scan.columns, c.columns) << c.text;
    }
}

TEST(ColumnCount, KeepsTheFourLinesForThePreview) {
    const ColumnScan scan = scanText("easting northing carbon\r\n83.17 329.78 1.7949\r\n1 2 3\r\n4 5 6\r\nmore\r\n");
    EXPECT_EQ(scan.lines[0], "easting northing carbon");
    EXPECT_EQ(scan.lines[1], "83.17 329.78 1.7949");
    EXPECT_EQ(scan.lines[3], "4 5 6");
}

TEST(ColumnCount, SixtyColumnsAreCountedAsSuch) {
    std::string text = "header\n";
    for (int line = 0; line < 3; ++line) {
        for (int column = 1; column <= 60; ++column) text += std::to_string(column) + ' ';
        text += '\n';
    }
    EXPECT_EQ(scanText(text).columns, 60);
    EXPECT_GT(60, kMaximumScannedColumns);
}

TEST(ColumnCount, FailuresAndTheirMessages) {
    const ColumnScan threeLines = scanText("h\n1 2 3\n4 5 6\n");
    EXPECT_EQ(threeLines.status, ScanStatus::TooFewLines);
    EXPECT_EQ(scanFailureMessage(threeLines, "a.txt"), "Bad File, Error occured # 62");
    EXPECT_EQ(scanText("").status, ScanStatus::TooFewLines);

    const ColumnScan missing = scanDataFile("/no such folder/soil data.txt");
    EXPECT_EQ(missing.status, ScanStatus::NotFound);
    EXPECT_EQ(scanFailureMessage(missing, "/no such folder/soil data.txt"),
              "File : /no such folder/soil data.txt not found");

    // What is not a file is never opened; the message names it after the
    // error number.
    const ColumnScan folder = scanDataFile(std::filesystem::temp_directory_path());
    EXPECT_EQ(folder.status, ScanStatus::NotAFile);
    EXPECT_EQ(scanFailureMessage(folder, "x"),
              "Bad File, Error occured # 75\nThe data file x is a folder, not a file; choose the data file itself.");

    // A line past the programs' limit stops the scan and is named.
    const ColumnScan longLine = scanText("h\n1 2 3\n" + std::string(1024 * 1024 + 1, '4') + "\n1 2 3\n");
    EXPECT_EQ(longLine.status, ScanStatus::Unreadable);
    EXPECT_EQ(scanFailureMessage(longLine, "x"),
              "Bad File, Error occured # 75\nError reading the data file x: line 3 is longer than 1048576 "
              "characters.");
}

TEST(ColumnCount, AFileIsReadAndNothingIsWrittenBesideIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_column_count_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path data = folder / "soil.txt";
    std::ofstream(data) << "x y v w\n1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const ColumnScan scan = scanDataFile(data);
    std::filesystem::current_path(before);
    EXPECT_EQ(scan.columns, 4);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"soil.txt"});
    std::filesystem::remove_all(folder);
}

TEST(ColumnCount, ProposedColumns) {
    const struct {
        int columns;
        double x, y, z;
        ProposedColumns expected;
    } cases[] = {
        {4, 0, 0, 9, {1, 2, 4}},   // an empty x, y 0, a value column beyond the count
        {4, 0, 0, 3, {1, 2, 3}},   // a value column within the count stays
        {4, 7, 2, 3, {7, 2, 3}},   // x and y are not compared with the count
        {4, -1, -2, -3, {1, 2, 4}},
        {4, 2, 1, 4, {2, 1, 4}},
        {0, 1, 2, 3, {1, 2, 0}},   // no whole column: the value column follows the count
    };
    for (const auto& c : cases) {
        const ProposedColumns proposed = proposeColumns(c.columns, c.x, c.y, c.z);
        EXPECT_EQ(proposed.x, c.expected.x);
        EXPECT_EQ(proposed.y, c.expected.y);
        EXPECT_EQ(proposed.z, c.expected.z);
    }
}

TEST(ColumnCount, TheChoiceIsCheckedAgainstTheCount) {
    EXPECT_EQ(chosenColumnsError(4, 7, 2, 3), scan_text::columnBeyondCount);
    EXPECT_EQ(chosenColumnsError(4, 1, 5, 3), scan_text::columnBeyondCount);
    EXPECT_EQ(chosenColumnsError(4, 1, 2, 5), scan_text::columnBeyondCount);
    EXPECT_EQ(chosenColumnsError(4, 4, 4, 4), std::nullopt);
    EXPECT_EQ(chosenColumnsError(301, 1, 2, 301), std::nullopt);  // accepted, then reported
}

}  // namespace
