// The request "variogen" byte for byte, and the readers of "variogram" and
// "variofitted": what they take from a good file and how they name the
// first fault of a bad one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/common/text/line_file.hpp"
#include "frontend/workbench/exchange/variofitted_file.hpp"
#include "frontend/workbench/exchange/variogen_file.hpp"
#include "frontend/workbench/exchange/variogram_file.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using namespace kestro::workbench;
using kestro::files::testing::TempFolder;

// Fills a print zone: zones are 14 columns wide, so the 3 characters of " 4 " need 11 blanks
// before the next item.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(Variogen, FiveLinesWithNumberTextsInPrintZones) {
    TempFolder folder;
    const VariogramRequest request{"/home/ana/soil carbon.txt", 4, 1, 2, 4, -9999, 0, 30, 50};
    // writeLineFile() returns a message on failure, so an empty result means the file was written.
    ASSERT_FALSE(kestro::frontend::writeLineFile(folder.file("variogen"), variogenLines(request)));
    EXPECT_EQ(folder.read("variogen"),
              "/home/ana/soil carbon.txt\r\n"
              " 4 " + blanks(11) + " 1 " + blanks(11) + " 2 " + blanks(11) + " 4 \r\n"
              "-9999 \r\n"
              " 0 " + blanks(11) + " 30 \r\n"
              " 50 \r\n");

    // Fractions without a zero before the point; a text longer than its zone
    // pushes the next item one zone on.
    const VariogramRequest fractions{"d.txt", 12, 10, 11, 12, -0.5, 1234567.25, 500, 12.5};
    EXPECT_EQ(variogenLines(fractions)[2], "-.5 ");
    // The first number takes 12 characters with its leading and trailing blank, so 2 blanks
    // complete the zone of 14.
    EXPECT_EQ(variogenLines(fractions)[3], " 1234567.25 " + blanks(2) + " 500 ");
    EXPECT_EQ(variogenLines(fractions)[4], " 12.5 ");
}

// The class count, the smallest and largest distance, the smallest and largest value of the second
// column, then one line per class. The extremes agree with the rows: 1.5 and 9.25 bound the first
// column, 0.125 and 2.5 the second.
const char* const kGoodTable =
    " 3\n"
    " 1.5 9.25\n"
    " 0.125 2.5\n"
    " 1.5 0.125 0.0 12\n"
    " 4.75 1.0 -1.0E-17 30\n"
    " 9.25 2.5 3.5 4\n";

TEST(VariogramFile, ReadsTheExtremesAndEveryClass) {
    TempFolder folder;
    folder.write("variogram", kGoodTable);
    const FileRead<LagTableFile> read = readVariogram(folder.file("variogram"));
    // Stops the test here on a failed read, since the lines below look into the optional value.
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->extremes.h1, 1.5);
    EXPECT_EQ(read.value->extremes.h2, 9.25);
    EXPECT_EQ(read.value->extremes.g1, 0.125);
    EXPECT_EQ(read.value->extremes.g2, 2.5);
    ASSERT_EQ(read.value->rows.size(), 3u);
    EXPECT_EQ(read.value->rows[1].h, 4.75);
    EXPECT_EQ(read.value->rows[1].variance, -1.0e-17);  // as written; the floor is the workbench's
    EXPECT_EQ(read.value->rows[2].pairs, 4);
}

TEST(VariogramFile, AnEmptyTableAndEachFaultGetTheirMessage) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // a part of it
    };
    const std::string rows = " 1 1\n 1 1\n";
    const Case cases[] = {
        {"no class", " 0\n 1.0000000200408773e21 -1.0000000200408773e21\n", "Error in variogram calculation"},
        {"negative count", " -4\n", "Error in variogram calculation"},
        {"count not a number", " three\n", "line 1: expected the number of lag classes"},
        {"empty file", "", "line 1: the file ends before the number of lag classes"},
        {"too many classes", " 1001\n" + rows, "line 1: 1001 lag classes, more than the 1000"},
        {"damaged class", " 2\n" + rows + " 1 1 1 5\n 2 1 NaN 5\n", "line 5: expected a lag class"},
        {"short table", " 3\n" + rows + " 1 1 1 5\n 2 1 1 5\n", "line 6: the file ends before a lag class"},
        {"a line past the limit", " 2\n" + std::string(1024 * 1024 + 1, '1') + "\n",
         "line 2 is longer than 1048576 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("variogram", c.text);
        const FileRead<LagTableFile> read = readVariogram(folder.file("variogram"));
        EXPECT_FALSE(read.value);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        // Messages that begin with a line number must also name the file and say what to do next.
        // The cases worded "Error in variogram calculation" are left out of this check, because
        // there the calculation is reported and not a place in the file.
        if (c.message.rfind("line", 0) == 0) {
            EXPECT_NE(read.error.find(folder.file("variogram").string()), std::string::npos) << read.error;
            EXPECT_NE(read.error.find("press \"Calculate Variogram\" again"), std::string::npos);
        }
    }
}

// What stands at the name is looked at first: a named pipe would hold the
// window until someone wrote to it.
TEST(ExchangeFiles, WhatIsNotAFileIsRefusedByNameUnopened) {
    // The two readers return different value types; reducing each to its error text lets one loop
    // run both.
    struct Case {
        const char* name;
        std::function<std::string(const std::filesystem::path&)> read;  // the error
    };
    const Case readers[] = {
        {"variogram", [](const std::filesystem::path& path) { return readVariogram(path).error; }},
        {"variofitted", [](const std::filesystem::path& path) { return readFittedBlock(path, 1).error; }},
    };
    for (const Case& reader : readers) {
        SCOPED_TRACE(reader.name);
        TempFolder folder;
        const std::filesystem::path pipe = folder.file(reader.name);
        // Puts a named pipe at the path. Should a reader open it and wait, released() tells so at
        // the end, and the test fails with a message of its own.
        const kestro::files::testing::FifoReleasedAfter guard(pipe);
        ASSERT_TRUE(guard.made());
        const std::string again = "; press \"Calculate Variogram\" again";
        EXPECT_EQ(reader.read(pipe),
                  "Error reading file " + pipe.string() + ": it is a named pipe (FIFO), not a file" + again);
        EXPECT_FALSE(guard.released()) << "the reader waited on the named pipe";
        // The same reader is given the temporary folder itself, which must be refused in the same
        // words except for what was found there.
        EXPECT_EQ(reader.read(folder.path()),
                  "Error reading file " + folder.path().string() + ": it is a folder, not a file" + again);
    }
}

// A block as pairstat writes it: free-format counts, parameters G12.5, the
// sum of squares and AIC 2G15.5, the rows 4G15.5.
std::string block(int code, int parameters, const std::string& aic = "   -12.346    ") {
    std::string text = " " + std::to_string(code) + "\n " + std::to_string(parameters) + "\n";
    for (int k = 0; k < parameters; ++k) text += "  " + std::to_string(code) + "." + std::to_string(k) + "000    \n";
    text += "    0.12346E-01" + aic + "\n 2\n";
    text += "     1.0000        0.50000        0.45000         10.000    \n";
    text += "     2.0000        0.90000        0.95000         20.000    \n";
    return text;
}

std::string nineBlocks() {
    std::string text;
    // Codes 1 to 4 have 3 parameters, 5 to 7 have 4, and 8 and 9 have 5. The blocks thus differ in
    // length, and a reader that passes over earlier ones must go by each block's own count.
    for (int code = 1; code <= 9; ++code) text += block(code, code <= 4 ? 3 : code <= 7 ? 4 : 5);
    return text;
}

TEST(VariofittedFile, TheBlockOfTheChosenModelAfterReadingThoseBefore) {
    TempFolder folder;
    folder.write("variofitted", nineBlocks());
    // One model from each parameter count: the first block, one in the middle behind five others,
    // and the last.
    for (const int model : {1, 6, 9}) {
        SCOPED_TRACE(model);
        const FileRead<FittedBlock> read = readFittedBlock(folder.file("variofitted"), model);
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(read.value->modelCode, model);
        EXPECT_EQ(read.value->parameterCount, model <= 4 ? 3 : model <= 7 ? 4 : 5);
        EXPECT_DOUBLE_EQ(read.value->p[0], model + 0.0);
        EXPECT_DOUBLE_EQ(read.value->p[2], model + 0.2);
        // Written as 0.12346E-01 in the block.
        EXPECT_DOUBLE_EQ(read.value->sse, 0.012346);
        EXPECT_DOUBLE_EQ(read.value->aic, -12.346);
        ASSERT_EQ(read.value->rows.size(), 2u);
        EXPECT_DOUBLE_EQ(read.value->rows[1].fitted, 0.95);
        EXPECT_DOUBLE_EQ(read.value->rows[1].w, 20.0);
    }
}

TEST(VariofittedFile, BoundsAndDamageAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        int model;
        std::string message;
    };
    const Case cases[] = {
        {"too many parameters", block(1, 3) + " 2\n 11\n", 2, "line 11: 11 parameters; a model has 1 to 5"},
        {"no parameters", " 1\n 0\n", 1, "line 2: 0 parameters"},
        {"an AIC that is not a number", block(1, 3, "      *********") + block(2, 3), 2,
         "line 6: expected the sum of squares and the AIC"},
        {"AIC NaN", block(1, 3, "            NaN"), 1, "line 6: expected the sum of squares and the AIC"},
        {"too many rows", " 1\n 3\n 1\n 1\n 1\n 1 1\n 1001\n", 1, "line 7: 1001 lag classes; the workbench holds"},
        {"no rows", " 1\n 3\n 1\n 1\n 1\n 1 1\n 0\n", 1, "line 7: 0 lag classes"},
        {"fewer blocks than the model code", nineBlocks().substr(0, block(1, 3).size()), 2,
         "line 10: the file ends before a model code"},
        {"a row cut short", " 1\n 3\n 1\n 1\n 1\n 1 1\n 2\n 1 1 1 1\n 2 2\n", 1,
         "the file ends before a lag class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("variofitted", c.text);
        const FileRead<FittedBlock> read = readFittedBlock(folder.file("variofitted"), c.model);
        EXPECT_FALSE(read.value);
        // Only a part of the message is compared, as the full text also holds the path of the
        // temporary folder.
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    }
    // A fresh folder in which nothing was written: a missing file passes the check for pipes and
    // folders and fails only on opening.
    TempFolder folder;
    EXPECT_NE(readFittedBlock(folder.file("variofitted"), 1).error.find("it cannot be opened"), std::string::npos);
}

}  // namespace
