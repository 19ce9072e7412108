// Number texts and the number of a text box, against hand-written values,
// and the same bytes under a German locale (decimal comma).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frontend/common/text/number_text.hpp"

using namespace kestro::frontend;

namespace {

struct NumberTextCase {
    double value;
    const char* text;
};

const std::vector<NumberTextCase> kNumberTexts = {
    {10, " 10 "},
    {-9999, "-9999 "},
    {0.25, " .25 "},
    {-0.5, "-.5 "},
    {1E+20, " 1E+20 "},
    {1E-05, " 1E-05 "},
    {123456789012345678.0, " 1.23456789012346E+17 "},
    {3.5, " 3.5 "},
    {0, " 0 "},
    {-0.0, " 0 "},
    {0.0001, " .0001 "},                        // the smallest plain magnitude
    {1.5E-05, " 1.5E-05 "},
    {999999999999999.0, " 999999999999999 "},  // 15 digits stay plain
    {1E+15, " 1E+15 "},
    {0.1 + 0.2, " .3 "},                        // 15 digits hide the binary noise
    {100, " 100 "},
    {-1E+100, "-1E+100 "},
    {2.0 / 3.0, " .666666666666667 "},
};

TEST(NumberText, WrittenAsTheFormsProgramWritesNumbers) {
    for (const NumberTextCase& c : kNumberTexts) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, BareTextDropsTheBlanks) {
    EXPECT_EQ(bareNumberText(10), "10");
    EXPECT_EQ(bareNumberText(-0.5), "-.5");
    EXPECT_EQ(bareNumberText(1E+20), "1E+20");
}

// 32-bit values, as the digitiser's vertices are written: 7 digits at most,
// so the float's binary expansion never shows.
TEST(NumberText, SingleValuesKeepSevenDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {125.5f, " 125.5 "},
        {62.25f, " 62.25 "},
        {0.1f, " .1 "},
        {-0.3f, "-.3 "},
        {0.0f, " 0 "},
        {1234567.0f, " 1234567 "},
        {12345678.0f, " 1.234568E+07 "},  // eight digits: exponent form
        {512345.67f, " 512345.7 "},
        {0.0001f, " .0001 "},
        {0.00001f, " 1E-05 "},
        {-2.5e20f, "-2.5E+20 "},
    };
    for (const auto& c : cases) EXPECT_EQ(singleNumberText(c.value), c.text) << c.value;
}

struct TextNumberCase {
    const char* text;
    double value;
};

const std::vector<TextNumberCase> kTextNumbers = {
    {"10", 10},
    {"  -3.5  ", -3.5},
    {".25", 0.25},
    {"-.5", -0.5},
    {"+7", 7},
    {"1 2", 12},          // blanks inside are ignored
    {"12abc", 12},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {".", 0},
    {"1E3", 1000},
    {"2.5e-2", 0.025},
    {"1D2", 100},         // the old exponent letter
    {"1E", 1},            // an exponent without digits is not taken
    {"1E+", 1},
    {"3,5", 3},           // a comma is not a decimal point
    {"1.2.3", 1.2},
    {"\t4\t", 4},
    {"1e-400", 0},        // below the double range
};

TEST(NumberOfText, TakesTheLeadingNumber) {
    for (const TextNumberCase& c : kTextNumbers) EXPECT_DOUBLE_EQ(numberOfText(c.text), c.value) << c.text;
}

TEST(NumberOfText, BeyondTheDoubleRangeIsInfinite) {
    EXPECT_EQ(numberOfText("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numberOfText("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numberOfText("0.001e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numberOfText("0.001e-400"), 0.0);
    // Leading zeros of the exponent do not hide its size.
    EXPECT_EQ(numberOfText("1e0000000000400"), std::numeric_limits<double>::infinity());
}

TEST(NumberOfText, ReadsBackEveryNumberText) {
    for (const NumberTextCase& c : kNumberTexts) {
        const double back = numberOfText(c.text);
        EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1E-14) << c.text;
    }
}

TEST(IsNumberText, OnlyAWholeNumberCounts) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"12", true},      {" -1.5E+03 ", true}, {".5", true},   {"1D2", true},  {"-9999.00000", true},
        {"", false},       {"  ", false},        {"x", false},   {"12abc", false}, {"1E", false},
        {"****", false},   {"-", false},         {".", false},   {"1.2.3", false},
    };
    for (const auto& [text, whole] : cases) EXPECT_EQ(isNumberText(text), whole) << '"' << text << '"';
}

// The program's C library locale follows the environment (Qt sets it at
// start), so a German desktop must not turn the point into a comma.
TEST(NumberText, SameBytesUnderAGermanLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing: scripts/install-deps.sh makes it";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    for (const NumberTextCase& c : kNumberTexts) EXPECT_EQ(numberText(c.value), c.text) << c.value;
    for (const TextNumberCase& c : kTextNumbers) EXPECT_DOUBLE_EQ(numberOfText(c.text), c.value) << c.text;
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
