// What an Fw.d field holds, against widths counted by hand, and in agreement
// with what the formatter writes near the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/fixed_field.hpp"

namespace kestro::numeric {
namespace {

struct FieldCase {
    FixedField field;
    const char* descriptor;
    const char* largest;   // as many nines as the columns before the point allow
    const char* smallest;  // one column fewer: the minus sign takes it
    double heldHigh, refusedHigh, heldLow, refusedLow;
};

// F18.5: 18 columns = 12 digits + point + 5 decimals; negative: sign + 11 + point + 5.
// F18.3: 18 = 14 + 1 + 3; negative 1 + 13 + 1 + 3. F5.2: 5 = 2 + 1 + 2; negative 1 + 1 + 1 + 2.
const FieldCase kCases[] = {
    {FixedField(18, 5), "F18.5", "999999999999.99999", "-99999999999.99999", 999999999999.99, 1e12,
     -99999999999.99, -1e11},
    {FixedField(18, 3), "F18.3", "99999999999999.999", "-9999999999999.999", 99999999999999.98, 1e14,
     -9999999999999.99, -1e13},
    // 99.9951 rounds to 100.00, six columns.
    {FixedField(5, 2), "F5.2", "99.99", "-9.99", 99.9949, 99.9951, -9.9949, -9.9951},
};

TEST(NumericFixedField, LimitsFollowFromTheWidthAndDecimals) {
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(c.descriptor);
        EXPECT_EQ(c.field.descriptor(), c.descriptor);
        EXPECT_EQ(c.field.largestText(), c.largest);
        EXPECT_EQ(c.field.smallestText(), c.smallest);
        EXPECT_TRUE(c.field.holds(c.heldHigh));
        EXPECT_FALSE(c.field.holds(c.refusedHigh));
        EXPECT_TRUE(c.field.holds(c.heldLow));
        EXPECT_FALSE(c.field.holds(c.refusedLow));
        EXPECT_TRUE(c.field.holds(0.0));
        for (const double notANumber : {NAN, INFINITY, -INFINITY}) EXPECT_FALSE(c.field.holds(notANumber));
    }
}

// Around each limit, holds() is true exactly where the field writes digits:
// every double within 300 steps of the limit, and decimal steps of a
// hundredth of the last decimal across the rounding edge.
TEST(NumericFixedField, AgreesWithTheFormatterAroundItsLimits) {
    for (const FieldCase& c : kCases) {
        const int width = c.field.width(), decimals = c.field.decimals();
        const auto agree = [&](double value) {
            const bool written = formatF(value, width, decimals).front() != '*';
            EXPECT_EQ(c.field.holds(value), written) << c.descriptor << " of " << value;
        };
        for (const double limit : {std::stod(c.field.largestText()), std::stod(c.field.smallestText())}) {
            double below = limit, above = limit;
            for (int step = 0; step < 300; ++step) {
                agree(below = std::nextafter(below, -INFINITY));
                agree(above = std::nextafter(above, INFINITY));
            }
            const double hundredth = std::pow(10.0, -decimals - 2);
            for (int step = -300; step <= 300; ++step) agree(limit + step * hundredth);
        }
    }
}

}  // namespace
}  // namespace kestro::numeric
