// Whole records: texts, blanks, line ends, repeat counts, groups and reversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/numeric/edit_format.hpp"

namespace kestro::numeric {
namespace {

using Values = std::vector<FormatValue>;

std::string repeated(char character, std::size_t count) { return std::string(count, character); }

TEST(NumericEditFormat, TextsBlanksAndLineEndsWithoutValues) {
    EXPECT_EQ(formatRecord("(/10X,'Variogram Estimate'/10X,'h',12X,'gamma(h)')", {}),
              "\n          Variogram Estimate\n          h            gamma(h)\n");
    // A trailing slash gives an empty line after the record; a doubled one two line ends.
    EXPECT_EQ(formatRecord("(/,30X,'ISOTROPIC VARIATION',/)", {}),
              "\n" + repeated(' ', 30) + "ISOTROPIC VARIATION\n\n");
    EXPECT_EQ(formatRecord("(//,10X,'PARAMETERS :')", {}), "\n\n          PARAMETERS :\n");
    EXPECT_EQ(formatRecord("('It''s',\" \"\"quoted\"\"\")", {}), "It's \"quoted\"\n");
    // Blanks at the end of a line are not written.
    EXPECT_EQ(formatRecord("('abc',10X,'   '/5X)", {}), "abc\n\n");
}

TEST(NumericEditFormat, ValuesRunningOutEndTheRecordAtTheNextDescriptorThatNeedsOne) {
    EXPECT_EQ(formatRecord("(/10X,'RMSE  = ',G15.4)", {}), "\n          RMSE  =\n");
    EXPECT_EQ(formatRecord("(I5,' end',I5,' never')", {std::int64_t{1}}), "    1 end\n");
    EXPECT_EQ(formatRecord("(I5/I5)", {std::int64_t{1}}), "    1\n\n");
}

TEST(NumericEditFormat, RepeatedDescriptorRevertsToTheWholeList) {
    const Values values{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    EXPECT_EQ(formatRecord("(4F16.4)", values),
              "          1.0000          2.0000          3.0000          4.0000\n"
              "          5.0000          6.0000          7.0000          8.0000\n");
    // Six values: the second line holds two.
    EXPECT_EQ(formatRecord("(4F16.4)", Values(values.begin(), values.begin() + 6)),
              "          1.0000          2.0000          3.0000          4.0000\n"
              "          5.0000          6.0000\n");
}

TEST(NumericEditFormat, ReversionGoesToTheLastGroupAndTheScaleFactorStays) {
    const Values values{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.0004};
    // G13.5 of a whole number below 10: F9.4 and 4 blanks.
    std::string expected = "\n X     =";
    for (int i = 1; i <= 5; ++i) expected += "   " + std::to_string(i) + ".0000    ";
    expected.resize(expected.find_last_not_of(' ') + 1);
    // The scale factor set before the reversion still applies to the exponent form.
    expected += "\n" + repeated(' ', 8) + "   6.0000      4.00000E-04\n";
    EXPECT_EQ(formatRecord("(/' X     =',1P,G13.5,4G13.5/(8X,5G13.5))", values), expected);
}

TEST(NumericEditFormat, GroupsWithRepeatCounts) {
    EXPECT_EQ(formatRecord("(5X,'Date: ',2(I2,'/'),I4,20X,'Time: ',2(I2,':'),I2,/)",
                           {std::int64_t{5}, std::int64_t{3}, std::int64_t{2024}, std::int64_t{9}, std::int64_t{7},
                            std::int64_t{30}}),
              "     Date:  5/ 3/2024" + repeated(' ', 20) + "Time:  9: 7:30\n\n");
    EXPECT_EQ(formatRecord("(I10,1X,2(F18.3,1X),2(F18.5,1X))",
                           {std::int64_t{7}, 523456.25, -1.0E15, 12.345678, 0.0}),
              "         7 " + repeated(' ', 8) + "523456.250 " + repeated('*', 18) + " " + repeated(' ', 10) +
                  "12.34568 " + repeated(' ', 11) + "0.00000\n");
    EXPECT_EQ(formatRecord("(A7,4(A12,10X))", {std::string("No"), std::string("X"), std::string("Y"),
                                               std::string("Predicted"), std::string("SE_Pred")}),
              "     No" + repeated(' ', 11) + "X" + repeated(' ', 10) + repeated(' ', 11) + "Y" +
                  repeated(' ', 10) + repeated(' ', 3) + "Predicted" + repeated(' ', 10) + repeated(' ', 5) +
                  "SE_Pred\n");
}

TEST(NumericEditFormat, TextDescriptors) {
    const std::string longer = "DOUBLE_EXPONENTIAL";
    EXPECT_EQ(formatRecord("(A)", {longer}), longer + "\n");
    EXPECT_EQ(formatRecord("(A5,'|')", {longer}), "DOUBL|\n");
    EXPECT_EQ(formatRecord("(A5,'|')", {std::string("ab")}), "   ab|\n");
    EXPECT_EQ(formatRecord("(10X,'Variogram Model : ',A20)", {std::string("SPHERICAL           ")}),
              "          Variogram Model : SPHERICAL\n");
}

TEST(NumericEditFormat, ScaleFactorAndIntegersUnderRealDescriptors) {
    // 1P shifts a digit in E form, multiplies under F, and is ignored by G's fixed form.
    EXPECT_EQ(formatRecord("(1PE12.5,F8.2,G13.5)", {1234.5678, 1.5, 1234.5}),
              " 1.23457E+03   15.00   1234.5\n");
    EXPECT_EQ(formatRecord("(F6.1,i4.3,e10.2)", {std::int64_t{3}, std::int64_t{7}, std::int64_t{-20}}),
              "   3.0 007 -0.20E+02\n");
}

TEST(NumericEditFormat, TheParsedListIsReusable) {
    const EditFormat format("(I3,F6.2)");
    const EditFormat copy = format;
    EXPECT_EQ(format.format({std::int64_t{1}, 0.5}), "  1  0.50\n");
    EXPECT_EQ(copy.format({std::int64_t{2}, -0.5}), "  2 -0.50\n");
}

TEST(NumericEditFormat, MalformedListsAreRefused) {
    const char* malformed[] = {"F10.3", "(4F16.4", "(F10)", "(Q5)", "(I0)", "('abc)", "(E12)", "(I5)x",
                               "(-3X)", "(0(I5))", "(2(I5)"};
    for (const char* descriptors : malformed) {
        EXPECT_THROW(EditFormat{descriptors}, FormatError) << descriptors;
    }
}

TEST(NumericEditFormat, ValuesThatDoNotSuitTheirDescriptorsAreRefused) {
    EXPECT_THROW(formatRecord("(I5)", {1.5}), FormatError);
    EXPECT_THROW(formatRecord("(F5.1)", {std::string("x")}), FormatError);
    EXPECT_THROW(formatRecord("(A)", {std::int64_t{3}}), FormatError);
    // Values left over that no descriptor can ever take.
    EXPECT_THROW(formatRecord("('x')", {1.5}), FormatError);
    EXPECT_THROW(formatRecord("(I5,('x'))", {std::int64_t{1}, std::int64_t{2}}), FormatError);
}

}  // namespace
}  // namespace kestro::numeric
