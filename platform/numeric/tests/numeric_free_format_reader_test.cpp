// Free-format reading: the data-file record rules, number and text syntax.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/testing/temp_folder.hpp"
#include "platform/numeric/free_format_reader.hpp"

namespace kestro::numeric {
namespace {

struct Outcome {
    ReadStatus status;
    std::vector<double> values;  // the record buffer after the read (checked when Ok)
};

struct RecordCase {
    const char* name;
    const char* text;
    std::vector<Outcome> outcomes;  // one per read, the last being EndOfFile
};

// Reads records of three values, the buffer starting at -1 -1 -1.
TEST(NumericFreeFormatReader, DataFileRecordRules) {
    const RecordCase cases[] = {
        {"header line of names is an error, the rest read",
         "x y z\n1 2 3\n4 5 6\n",
         {{ReadStatus::Error, {}}, {ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {4, 5, 6}}, {ReadStatus::EndOfFile, {}}}},
        {"extra numbers on a line are skipped",
         "1 2 3 4 5\n6 7 8\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {6, 7, 8}}, {ReadStatus::EndOfFile, {}}}},
        {"a record continues over short lines",
         "1 2\n3\n4 5 6\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {4, 5, 6}}, {ReadStatus::EndOfFile, {}}}},
        {"empty and blank lines are skipped",
         "\n\n1 2 3\n   \n\t\n4,5,6\n\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {4, 5, 6}}, {ReadStatus::EndOfFile, {}}}},
        {"a slash keeps the previous record's values",
         "1 2 3\n7 / 9\n8/\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {7, 2, 3}}, {ReadStatus::Ok, {8, 2, 3}},
          {ReadStatus::EndOfFile, {}}}},
        {"a slash on its own line ends a continued record",
         "1 2 3\n4\n/\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {4, 2, 3}}, {ReadStatus::EndOfFile, {}}}},
        {"a partial record at the end of the file does not count",
         "1 2 3\n4 5",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::EndOfFile, {}}}},
        {"text on a continuation line fails and skips the rest of that line",
         "1 2\nx 3\n4 5 6\n",
         {{ReadStatus::Error, {}}, {ReadStatus::Ok, {4, 5, 6}}, {ReadStatus::EndOfFile, {}}}},
        {"text after the numbers of a record is never looked at",
         "1 2 3 end\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::EndOfFile, {}}}},
        {"CR LF line ends, tabs and commas",
         "1 2 3\r\n4\t5,6\r\n\r\n7 ,8 , 9\r\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::Ok, {4, 5, 6}}, {ReadStatus::Ok, {7, 8, 9}},
          {ReadStatus::EndOfFile, {}}}},
        {"several commas count as one separator, also at a line end",
         "1,,2,\n3\n",
         {{ReadStatus::Ok, {1, 2, 3}}, {ReadStatus::EndOfFile, {}}}},
        {"a number glued to letters is not a number",
         "3abc 1 2\n1.5D+02 -2.5e-1 .5\n",
         {{ReadStatus::Error, {}}, {ReadStatus::Ok, {150, -0.25, 0.5}}, {ReadStatus::EndOfFile, {}}}},
        {"a quoted text where a number belongs is an error",
         "'a' 1 2\n",
         {{ReadStatus::Error, {}}, {ReadStatus::EndOfFile, {}}}},
        {"an empty file", "", {{ReadStatus::EndOfFile, {}}}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        FreeFormatReader reader(in);
        std::vector<double> buffer{-1, -1, -1};
        for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
            SCOPED_TRACE("read " + std::to_string(i + 1));
            const ReadStatus status = reader.readReals(buffer);
            ASSERT_EQ(status, c.outcomes[i].status);
            if (status == ReadStatus::Ok) {
                EXPECT_EQ(buffer, c.outcomes[i].values);
            }
        }
    }
}

TEST(NumericFreeFormatReader, LineNumbersAndRewind) {
    std::istringstream in("a b c\n\n1 2\n3\n4 5 6\n");
    FreeFormatReader reader(in);
    std::vector<double> buffer(3);
    EXPECT_EQ(reader.lineNumber(), 0);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::Error);
    EXPECT_EQ(reader.lineNumber(), 1);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::Ok);
    EXPECT_EQ(reader.lineNumber(), 4);  // the record took lines 3 and 4
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::Ok);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::EndOfFile);
    reader.rewind();
    EXPECT_EQ(reader.lineNumber(), 0);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::Error);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::Ok);
    EXPECT_EQ(buffer, (std::vector<double>{1, 2, 3}));
}

TEST(NumericFreeFormatReader, IntegersRejectFractions) {
    std::istringstream in("4 1 2 3\n4 1.5 2 3\n-7, +8 2147483647 -2147483648\n1 2 3 2147483648\n");
    FreeFormatReader reader(in);
    std::vector<std::int32_t> values(4);
    EXPECT_EQ(reader.readIntegers(values), ReadStatus::Ok);
    EXPECT_EQ(values, (std::vector<std::int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(reader.readIntegers(values), ReadStatus::Error);
    EXPECT_EQ(reader.readIntegers(values), ReadStatus::Ok);
    EXPECT_EQ(values, (std::vector<std::int32_t>{-7, 8, 2147483647, std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(reader.readIntegers(values), ReadStatus::Error);
    EXPECT_EQ(reader.readIntegers(values), ReadStatus::EndOfFile);
}

TEST(NumericFreeFormatReader, TextValues) {
    struct TextCase {
        const char* text;
        TextEnd end;
        const char* expected;
    };
    const TextCase cases[] = {
        {"'c:\\data\\x.txt' more\n", TextEnd::BlankCommaOrSlash, "c:\\data\\x.txt"},
        {"  'It''s here', 3\n", TextEnd::BlankCommaOrSlash, "It's here"},
        {"\"say \"\"hi\"\"\"\n", TextEnd::BlankCommaOrSlash, "say \"hi\""},
        {"'GENERALISED CAUCHY'\n", TextEnd::BlankCommaOrSlash, "GENERALISED CAUCHY"},
        {"SPHERICAL some words\n", TextEnd::BlankCommaOrSlash, "SPHERICAL"},
        {"abc/def\n", TextEnd::BlankCommaOrSlash, "abc"},
        {"/home/user/data.txt 3\n", TextEnd::BlankOrComma, "/home/user/data.txt"},
        {"\n\n  name,other\r\n", TextEnd::BlankOrComma, "name"},
        {"'not closed\r\n", TextEnd::BlankCommaOrSlash, "not closed"},
        {"''\n", TextEnd::BlankCommaOrSlash, ""},
        // A slash where the text would start leaves the value as it was.
        {"/ x\n", TextEnd::BlankCommaOrSlash, "previous"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        FreeFormatReader reader(in);
        std::string value = "previous";
        ASSERT_EQ(reader.readText(value, c.end), ReadStatus::Ok);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(reader.readText(value, c.end), ReadStatus::EndOfFile);
    }
}

TEST(NumericFreeFormatReader, WholeLinesKeepEmptyLinesAndDropCarriageReturns) {
    std::istringstream in("  /data/my file.txt  \r\n\nlast");
    FreeFormatReader reader(in);
    std::string line;
    ASSERT_EQ(reader.readLine(line), ReadStatus::Ok);
    EXPECT_EQ(line, "  /data/my file.txt  ");
    ASSERT_EQ(reader.readLine(line), ReadStatus::Ok);
    EXPECT_EQ(line, "");
    ASSERT_EQ(reader.readLine(line), ReadStatus::Ok);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(reader.readLine(line), ReadStatus::EndOfFile);
}

TEST(NumericFreeFormatReader, NumberSyntax) {
    struct NumberCase {
        const char* token;
        bool valid;
        double value;
    };
    const NumberCase cases[] = {
        {"1", true, 1.0},          {"+1", true, 1.0},      {"-1.", true, -1.0},     {".5", true, 0.5},
        {"1E5", true, 1.0e5},      {"1e-5", true, 1.0e-5}, {"1D3", true, 1000.0},   {"-2.5d+2", true, -250.0},
        {"0.1", true, 0.1},        {"-0", true, -0.0},     {"1e-400", true, 0.0},   {"-1.0E-330", true, -0.0},
        {"0.000001e-320", true, 0.0},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"4.9406564584124654E-324", true, 4.9406564584124654e-324},
        {"123456789012345678901234567890", true, 1.2345678901234568e29},
        {"nan", false, 0.0},       {"inf", false, 0.0},    {"Infinity", false, 0.0}, {"0x1p3", false, 0.0},
        {"3abc", false, 0.0},      {"1e", false, 0.0},     {"1e+", false, 0.0},      {".", false, 0.0},
        {"+", false, 0.0},         {"", false, 0.0},       {"1.2.3", false, 0.0},    {"--1", false, 0.0},
        {"1e5.0", false, 0.0},     {" 1", false, 0.0},     {"1,5", false, 0.0},      {"1e400", false, 0.0},
        {"1.0+5", false, 0.0},     {"E5", false, 0.0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.token);
        double value = 42.0;
        ASSERT_EQ(parseReal(c.token, value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

// Read for the caller to judge: the words for infinity and NaN, and numbers
// beyond 64 bits as infinities; everything else as parseReal has it.
TEST(NumericFreeFormatReader, NonFiniteNumbersReadWhenAsked) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct NonFiniteCase {
        const char* token;
        bool valid;
        double value;  // NaN stands for a NaN
    };
    const NonFiniteCase cases[] = {
        {"inf", true, infinity},        {"-INF", true, -infinity},      {"+Infinity", true, infinity},
        {"NaN", true, NAN},             {"-nan", true, NAN},            {"1e400", true, infinity},
        {"-1.5D999", true, -infinity},  {"1e-400", true, 0.0},          {"2.5", true, 2.5},
        {"infinite", false, 0.0},       {"nan(1)", false, 0.0},         {"in", false, 0.0},
        {"1e400x", false, 0.0},         {"e400", false, 0.0},           {"", false, 0.0},
    };
    for (const NonFiniteCase& c : cases) {
        SCOPED_TRACE(c.token);
        double value = 42.0;
        ASSERT_EQ(parseRealOrNonFinite(c.token, value), c.valid);
        if (!c.valid) continue;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, c.value);
        }
    }
    // The reader takes them so only when asked; by default they are no numbers.
    std::istringstream in("1 inf\n2 1e400\n");
    FreeFormatReader reader(in);
    std::vector<double> record(2);
    EXPECT_EQ(reader.readReals(record), ReadStatus::Error);
    ASSERT_EQ(reader.readReals(record, NonFinite::Read), ReadStatus::Ok);
    EXPECT_EQ(record, (std::vector<double>{2, infinity}));
}

TEST(NumericFreeFormatReader, IntegerSyntax) {
    struct IntegerCase {
        const char* token;
        bool valid;
        long long value;
    };
    const IntegerCase cases[] = {
        {"3", true, 3},        {"+7", true, 7},        {"-2147483648", true, -2147483648LL},
        {"2147483647", true, 2147483647LL},            {"2147483648", false, 0},
        {"-2147483649", false, 0}, {"3.5", false, 0},  {"3.", false, 0}, {"1e3", false, 0},
        {"", false, 0},        {"-", false, 0},        {"99999999999999999999", false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.token);
        long long value = 42;
        ASSERT_EQ(parseInteger(c.token, value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
}

class NumericFreeFormatReaderFile : public ::testing::Test {
protected:
    kestro::files::testing::TempFolder m_folder;
    std::filesystem::path m_path = m_folder.file("records.txt");
};

TEST_F(NumericFreeFormatReaderFile, MissingFileIsNotOpen) {
    FreeFormatReader reader((m_path.string() + ".missing"));
    EXPECT_FALSE(reader.isOpen());
    std::vector<double> buffer(2);
    EXPECT_EQ(reader.readReals(buffer), ReadStatus::EndOfFile);
}

// A text that is no text of lines stops the reading at the line that goes on
// too long, for every kind of read, and stays stopped until a rewind.
TEST(NumericFreeFormatReader, ALineLongerThanTheLimitStopsTheReading) {
    const std::string longest(kLongestLine, '7');
    const std::string atTheLimit = std::string(kLongestLine - 3, ' ') + "5 6";
    struct LimitCase {
        const char* name;
        std::string text;
        std::size_t recordsRead;  // before the fault, or all of them when none
        long faultLine;           // 0 for none
    };
    const LimitCase cases[] = {
        {"a line of the limit exactly", "1 2\n" + atTheLimit + "\n3 4\n", 3, 0},
        {"one character more", "1 2\n" + longest + "77\n3 4\n", 1, 2},
        {"the limit without a line end", "1 2\n" + longest + "7", 1, 2},
        {"a long first line", longest + longest, 0, 1},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        FreeFormatReader reader(in);
        std::vector<double> record(2);
        std::size_t read = 0;
        ReadStatus status;
        while ((status = reader.readReals(record)) == ReadStatus::Ok) ++read;
        EXPECT_EQ(read, c.recordsRead);
        if (c.faultLine == 0) {
            EXPECT_EQ(status, ReadStatus::EndOfFile);
            EXPECT_EQ(reader.faultText(), "");
            continue;
        }
        EXPECT_EQ(status, ReadStatus::LineTooLong);
        EXPECT_EQ(reader.lineNumber(), c.faultLine);
        EXPECT_EQ(reader.faultText(), "line " + std::to_string(c.faultLine) + " is longer than 1048576 characters");
        // Every later read reports the same fault.
        std::string text;
        EXPECT_EQ(reader.readText(text), ReadStatus::LineTooLong);
        EXPECT_EQ(reader.readLine(text), ReadStatus::LineTooLong);
        EXPECT_EQ(reader.readReals(record), ReadStatus::LineTooLong);
        reader.rewind();
        EXPECT_EQ(reader.faultText(), "");
        EXPECT_EQ(reader.readReals(record), c.recordsRead > 0 ? ReadStatus::Ok : ReadStatus::LineTooLong);
    }
}

// An input that fails to read is a fault, never the end of the input.
TEST(NumericFreeFormatReader, AFailedReadIsAFaultNotTheEnd) {
    FreeFormatReader reader(std::filesystem::temp_directory_path().string());  // a folder opens, but reads fail
    ASSERT_TRUE(reader.isOpen());
    std::vector<double> record(1);
    EXPECT_EQ(reader.readReals(record), ReadStatus::ReadFailed);
    EXPECT_EQ(reader.faultText(), "the file cannot be read: Is a directory");
    EXPECT_TRUE(isReadFault(ReadStatus::ReadFailed));
    EXPECT_FALSE(isReadFault(ReadStatus::EndOfFile));
}

// A large file read twice, as the engine counts and then stores its data.
TEST_F(NumericFreeFormatReaderFile, CountPassThenReadPassOverManyRecords) {
    constexpr int kRecords = 200000;
    {
        std::ofstream out(m_path, std::ios::binary);
        out << "x,y,z\r\n";
        for (int i = 0; i < kRecords; ++i) {
            out << i << ".5 " << (i % 1000) << "e-3, " << -i << "\r\n";
            if (i % 1000 == 0) out << "bad line\r\n";
        }
    }
    FreeFormatReader reader(m_path.string());
    ASSERT_TRUE(reader.isOpen());
    std::vector<double> record(3);
    int count = 0;
    for (ReadStatus status; (status = reader.readReals(record)) != ReadStatus::EndOfFile;) {
        if (status == ReadStatus::Ok) ++count;
    }
    EXPECT_EQ(count, kRecords);
    reader.rewind();
    double sumX = 0.0;
    double sumZ = 0.0;
    for (ReadStatus status; (status = reader.readReals(record)) != ReadStatus::EndOfFile;) {
        if (status != ReadStatus::Ok) continue;
        sumX += record[0];
        sumZ += record[2];
    }
    // x = i + 0.5 and z = -i summed in closed form.
    const double sumOfIndices = static_cast<double>(kRecords) * (kRecords - 1) / 2.0;
    EXPECT_EQ(sumX, sumOfIndices + 0.5 * kRecords);
    EXPECT_EQ(sumZ, -sumOfIndices);
}

}  // namespace
}  // namespace kestro::numeric
