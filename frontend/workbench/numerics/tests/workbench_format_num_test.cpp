// Number texts by magnitude: the worked cases, each band's edges, rounding,
// and identical bytes under a comma-decimal locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "frontend/workbench/numerics/format_num.hpp"

namespace {

using kestro::workbench::formatNumber;

struct TextCase {
    double value;
    const char* text;
};

const std::vector<TextCase> kFormatCases{
    {123.5, "123.5"},
    {12.5, "12.50"},
    {5.5, "5.500"},
    {0.5, "0.5000"},
    {-0.5, "-0.5000"},
    {0.05, "0.05000"},
    {0.005, "0.005000"},
    {0.0009, "0.0009000"},
    {0.00005, "0.0000500"},
    {9.5e-6, "0.0000095"},
    {0.0, "0"},
    {-0.0, "0"},
    // Band edges: each limit belongs to the band below it.
    {9999.0, "9999.0"},
    {9999.5, "10000"},  // above 9999: no decimals, rounded half away from zero
    {10000.4, "10000"},
    {999999.0, "999999"},
    {1234567.8, "1234568"},
    {-2.5e12, "-2500000000000"},
    {99.0, "99.00"},
    {99.001, "99.0"},
    {9.0, "9.000"},
    {9.0001, "9.00"},
    {0.9, "0.9000"},
    {0.9000001, "0.900"},
    {0.09, "0.09000"},
    {0.009, "0.009000"},
    // Rounding: an exact half goes away from zero, otherwise to nearest.
    {0.125, "0.1250"},
    {2.0625, "2.063"},
    {-2.0625, "-2.063"},
    {1.0004999, "1.000"},
    {8.9996, "9.000"},
    // At or below 9e-6: the short exponent form.
    {9e-6, "9E-06"},
    {5.3e-6, "5.3E-06"},
    {-1.234567e-8, "-1.235E-08"},
    {1e-7, "1E-07"},
    {4.9e-300, "4.9E-300"},
};

TEST(FormatNum, DecimalsFollowTheMagnitude) {
    for (const TextCase& c : kFormatCases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNum, NumbersThatAreNotFinite) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(FormatNum, LargestDoubleHasAllItsDigits) {
    const std::string text = formatNumber(std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 6), "179769");
}

// The text must not follow the C or C++ locale: a German locale writes
// decimal commas through printf and streams.
TEST(FormatNum, SameBytesUnderACommaDecimalLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (german == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_EQ(std::string(probe), "0,5");  // the locale is in force
    for (const TextCase& c : kFormatCases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

}  // namespace
