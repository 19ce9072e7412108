// Namelist groups as the front end writes control files, and the faults that stop a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/testing/temp_folder.hpp"
#include "platform/numeric/namelist.hpp"

namespace kestro::numeric {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts from "unset" and -1. None of
// the control files here gives those values, so a member that still holds one was not written by
// readNamelist.
class NumericNamelistTest : public ::testing::Test {
protected:
    // Writes the lines with CR LF ends, as the front end does.
    void writeLines(const std::vector<std::string>& lines) const {
        // Binary mode keeps "\r\n" as written; a text stream on Windows would expand the '\n'
        // again and give "\r\r\n". Opening also empties the file, so a second call in the same
        // test replaces the first content.
        std::ofstream out(m_path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    // The entries point at the fixture's own members, so readNamelist delivers its values there
    // and the list must not outlive the fixture. The number beside a text is the most characters
    // it may have: 20 for DATFIL, which a fault case below exceeds by one.
    std::vector<NamelistKey> keys() {
        return {
            {"TITLE", TextSetting{&m_title, 100}},   {"DATFIL", TextSetting{&m_dataFile, 20}},
            {"GRIDFILE", TextSetting{&m_gridFile, 200}}, {"NUMCOL", &m_columns},
            {"ICOL_X", &m_xColumn},                  {"VALMIS", &m_missing},
            {"CO", &m_nugget},                       {"Alfa", &m_alfa},
            {"HMAX", &m_maximumLag},                 {"NLAG", &m_lags},
        };
    }

    // Must stay declared before m_path, whose initialiser calls it: members are initialised in the
    // order of declaration.
    kestro::files::testing::TempFolder m_folder;
    std::string m_path = m_folder.file("control.kcf").string();
    std::string m_title = "unset";
    std::string m_dataFile = "unset";
    std::string m_gridFile = "unset";
    std::int32_t m_columns = -1;
    std::int32_t m_xColumn = -1;
    std::int32_t m_lags = -1;
    float m_missing = -1.0f;
    float m_nugget = -1.0f;
    float m_alfa = -1.0f;
    float m_maximumLag = -1.0f;
};

TEST_F(NumericNamelistTest, ControlFileAsTheFrontEndWritesIt) {
    // Covers a doubled apostrophe inside a text, blanks after numbers, a real without a leading
    // zero, an integer form for a real key, and key names in a case other than that of keys().
    writeLines({"$kcf", "title= 'It''s a field'", "datfil= 'c:\\data\\x.txt'", "numcol= 3 ", "icol_x= 1 ",
                "valmis=-9999 ", "CO= .005 ", "Alfa= 1 ", "hmax= 1E+20 ", "gridfile=''", "$end"});
    const auto errors = readNamelist(m_path, "kcf", keys());
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().describe();
    EXPECT_EQ(m_title, "It's a field");
    EXPECT_EQ(m_dataFile, "c:\\data\\x.txt");
    // An empty text counts as a value and replaces "unset", unlike NLAG below, which the file does
    // not mention.
    EXPECT_EQ(m_gridFile, "");
    EXPECT_EQ(m_columns, 3);
    EXPECT_EQ(m_xColumn, 1);
    EXPECT_EQ(m_missing, -9999.0f);
    EXPECT_EQ(m_nugget, 0.005f);
    EXPECT_EQ(m_alfa, 1.0f);
    EXPECT_EQ(m_maximumLag, 1.0e20f);
    EXPECT_EQ(m_lags, -1);  // not given: keeps its value
}

TEST_F(NumericNamelistTest, OtherLayoutsOfTheSameGroup) {
    // The skipped first line has an equals sign of its own, the group's name shares a line with
    // its first keys, a doubled comma adds no fault, and the second NUMCOL has its key, equals
    // sign and value on three lines. Double quotes enclose a text as apostrophes do, and are
    // doubled inside it in the same way.
    writeLines({"lines before the group are skipped = 3", "  $KCF numcol = 4, icol_x=2,,", "NUMCOL", "  = ", "5",
                "  datfil = \"say \"\"x\"\"\" , title='12345678901234567890'", "  $END", "after the end: anything"});
    const auto errors = readNamelist(m_path, "kcf", keys());
    ASSERT_TRUE(errors.empty()) << errors.front().describe();
    EXPECT_EQ(m_columns, 5);  // given twice: the last value counts
    EXPECT_EQ(m_xColumn, 2);
    EXPECT_EQ(m_dataFile, "say \"x\"");
    EXPECT_EQ(m_title, "12345678901234567890");
}

TEST_F(NumericNamelistTest, AmpersandGroupEndedBySlash) {
    // The slashes within the quoted path belong to the text; only the one after the closing
    // apostrophe ends the group. The exponent letter d is read like e, so 2.5d0 is 2.5.
    writeLines({"&kcf numcol=4, CO=2.5d0, datfil='/home/u/d.txt'/"});
    // Asked for in capitals while the file has small letters; the test above has it the other way
    // round, so the group's name matches in either case.
    const auto errors = readNamelist(m_path, "KCF", keys());
    ASSERT_TRUE(errors.empty()) << errors.front().describe();
    EXPECT_EQ(m_columns, 4);
    EXPECT_EQ(m_nugget, 2.5f);
    EXPECT_EQ(m_dataFile, "/home/u/d.txt");
}

TEST_F(NumericNamelistTest, FaultsNameTheLineTheTextAndTheKey) {
    struct FaultCase {
        const char* name;
        std::vector<std::string> lines;
        long line;
        const char* offending;
        const char* messagePart;
    };
    // Lines count from 1, and 0 means that no line can be blamed, as when the group is missing. A
    // missing $end is reported at the last line read, with no offending text. A faulty text is
    // quoted with its apostrophes, and a key without a value is quoted itself. The limits are
    // passed by 21 characters against 20, by 99999999999 against 2147483647, and by 1e39 against a
    // largest float of about 3.4e38.
    const FaultCase cases[] = {
        {"fraction for an integer key", {"$kcf", "title= 'x'", "numcol= 3.5 ", "$end"}, 3, "3.5", "NUMCOL"},
        {"zero instead of the letter O", {"$kcf", "C0= 1 ", "$end"}, 2, "C0", "unknown key"},
        {"missing $end", {"$kcf", "numcol= 3 "}, 2, "", "$end"},
        {"text longer than its key", {"$kcf", "datfil= '123456789012345678901'", "$end"}, 2,
         "'123456789012345678901'", "DATFIL is longer than 20"},
        {"group missing", {"$other", "numcol= 3 ", "$end"}, 0, "", "$kcf"},
        {"text without apostrophes", {"$kcf", "datfil= x.txt", "$end"}, 2, "x.txt", "apostrophes"},
        {"text not closed", {"$kcf", "datfil= 'x.txt", "$end"}, 2, "'x.txt", "not closed"},
        {"equals sign missing", {"$kcf", "numcol 3", "$end"}, 2, "numcol", "\"=\""},
        {"value missing", {"$kcf", "numcol= ", "$end"}, 2, "numcol", "a value"},
        {"not a number for a real key", {"$kcf", "CO= abc", "$end"}, 2, "abc", "key CO"},
        {"integer beyond 32 bits", {"$kcf", "numcol= 99999999999", "$end"}, 2, "99999999999", "NUMCOL"},
        {"real beyond 32 bits", {"$kcf", "CO= 1e39", "$end"}, 2, "1e39", "too large"},
        {"text glued to more text", {"$kcf", "datfil= 'a'b", "$end"}, 2, "b", "DATFIL"},
        {"not a key name", {"$kcf", "3 = 4", "$end"}, 2, "3", "key name"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeLines(c.lines);
        const auto errors = readNamelist(m_path, "kcf", keys());
        // Guards front() below. A failed ASSERT leaves the whole test, so the cases after it do
        // not run.
        ASSERT_EQ(errors.size(), 1u);
        const NamelistError& fault = errors.front();
        EXPECT_EQ(fault.file, m_path);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.offending, c.offending);
        // Only a part of the message is compared, so its wording may change here; the next test
        // fixes one description in full.
        EXPECT_NE(fault.message.find(c.messagePart), std::string::npos) << fault.message;
    }
}

TEST_F(NumericNamelistTest, DescriptionNamesFileLineTextAndKey) {
    writeLines({"$kcf", "title= 'x'", "numcol= 3.5 ", "$end"});
    const auto errors = readNamelist(m_path, "kcf", keys());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().describe(),
              m_path + ", line 3, at \"3.5\": a whole number (32 bits) was expected for key NUMCOL");
}

// What is no control file at all: read as far as its first fault, which is
// named, never taken as the end of the file.
TEST_F(NumericNamelistTest, ALineTooLongOrAFolderIsNamedAsSuch) {
    // Two million characters exceed the limit of 1048576, which is 2^20. The fault carries the
    // line number but no quoted text, so the description has no "at" part.
    writeLines({"$kcf", "title= 'x'", std::string(2'000'000, 'a'), "$end"});
    auto errors = readNamelist(m_path, "kcf", keys());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().describe(), m_path + ", line 3: the line is longer than 1048576 characters; this is "
                                                   "not a control file");
    // Before the group starts, too.
    writeLines({std::string(2'000'000, '$')});
    errors = readNamelist(m_path, "kcf", keys());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().line, 1);

    const std::string folder = m_folder.path().string();
    errors = readNamelist(folder, "kcf", keys());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().describe(), folder + ": this is a folder, not a file");
}

// The lines are read one by one; a group far down a long file still reads.
TEST_F(NumericNamelistTest, AGroupAfterManyLinesStillReads) {
    std::vector<std::string> lines(100000, "a line before the group");
    lines.insert(lines.end(), {"$kcf", "numcol= 7 ", "$end"});
    writeLines(lines);
    EXPECT_TRUE(readNamelist(m_path, "kcf", keys()).empty());
    EXPECT_EQ(m_columns, 7);
}

TEST_F(NumericNamelistTest, MissingFile) {
    const auto errors = readNamelist(m_path + ".missing", "kcf", keys());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().line, 0);
    EXPECT_EQ(errors.front().describe(), m_path + ".missing: the file cannot be opened: No such file or directory");
}

}  // namespace
}  // namespace kestro::numeric
