// Numbers in what a screen reader says: plain decimals with a zero before
// the point and the digits a 32-bit value holds, whatever form the label
// they come from shows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frontend/common/text/spoken_number.hpp"

using namespace kestro::frontend;

namespace {

TEST(SpokenNumber, PlainDecimalsWithTheirZeroAndSevenDigits) {
    struct Case {
        double value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.2, "0.2"},
        {-0.5, "-0.5"},
        // A 32-bit step of 1.6 carried in a double.
        {static_cast<double>(1.6f), "1.6"},
        {static_cast<double>(0.16f) * 10, "1.6"},
        {1.60000002384186, "1.6"},
        {20000, "20000"},
        {123456789, "123456789"},
        {0.005, "0.005"},
        {0.000001, "0.000001"},
        {1234.5678, "1234.568"},
        {0.99999996, "1"},
        {0, "0"},
        {-0.0, "0"},
        // Beyond the plain range, the exponent form.
        {1.5e-8, "1.5E-08"},
        {2e20, "2E+20"},
        {-3.25e15, "-3.25E+15"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenNumber(c.value), c.expected) << c.value;
}

TEST(SpokenNumber, LabelsAreSaidAsTheNumbersTheyShow) {
    struct Case {
        std::string label;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {" .2 ", "0.2"},
        {" 1.60000002384186 ", "1.6"},
        {"-.5 ", "-0.5"},
        {"0.0", "0"},
        {" 100", "100"},
        {"0.50", "0.5"},
        // The legend's short exponent forms.
        {"5.E-03", "0.005"},
        {"2.E05", "200000"},
        {" 1E+20 ", "1E+20"},
        // Not a number: as it stands, without its blanks.
        {" Infinity ", "Infinity"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenLabel(c.label), c.expected) << '"' << c.label << '"';
}

}  // namespace
