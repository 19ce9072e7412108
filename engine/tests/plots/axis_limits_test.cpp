#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/plots/axis_limits.hpp"
#include "engine/core/plots/tick_format.hpp"

using kestro::engine::axisLimits;
using kestro::engine::tickFormat;
using kestro::engine::tickText;

namespace {

struct Limits {
    double LO = -777, STEP = -777, HI = -777;
    std::int32_t FLAG = -777;
};

Limits limits(double A, double B, std::int32_t N) {
    Limits out;
    axisLimits(A, B, N, out.LO, out.STEP, out.HI, out.FLAG);
    return out;
}

struct Case {
    double A, B;
    std::int32_t N;
    double LO, STEP, HI;
    std::int32_t FLAG;
};

}  // namespace

// Worked by hand from the scaling, the step table and the divisor rule.
TEST(AxisLimits, WorkedCases) {
    const Case cases[] = {
        {0, 110, 11, 0, 12, 120, 0},        // lags up to 100, axis to 1.1 x 100
        {12.5, 87.3, 11, 16, 8, 96, 0},     // limits half a step inside the range
        {-3, 17, 11, -2.5, 2.5, 22.5, 0},   // 20 fails the range, 25 fits
        {0, 2.2, 11, 0, 0.25, 2.5, 0},      // scale by 100: 20.0004 needs 25
        {0.909091, 9.090909, 11, 0.8, 0.8, 8.8, 0},  // a colour range 0..10 pulled in by 1/11
        {5, 5, 11, 0, 0.5, 5, -1},          // one value: the range becomes 0..5
        {-5, -5, 11, -5, 0.5, 0, -1},       // negative: -5..0
        {0, 0, 11, 0, 0.1, 1, -1},          // zero: 0..1
    };
    for (const Case& c : cases) {
        const Limits got = limits(c.A, c.B, c.N);
        SCOPED_TRACE(testing::Message() << c.A << ".." << c.B << " N=" << c.N);
        EXPECT_EQ(got.FLAG, c.FLAG);
        // The step is a 32-bit value; 0.1 and 0.8 are not exact in it.
        EXPECT_NEAR(got.STEP, c.STEP, 1e-7 * c.STEP);
        EXPECT_NEAR(got.LO, c.LO, 1e-6 * c.STEP);
        EXPECT_NEAR(got.HI, c.HI, 1e-6 * c.HI);
    }
}

TEST(AxisLimits, BadInputLeavesTheOutputsAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2, 1, 11, 0, 0, 0, 1},     // reversed
        {0, 1, 10001, 0, 0, 0, 2},  // too many ticks
        {0, 1, 1, 0, 0, 0, 6},      // too few ticks
        {1, 0, 0, 0, 0, 0, 7},      // both
        {0, inf, 11, 0, 0, 0, 8},   // no finite range
        {std::nan(""), 1, 11, 0, 0, 0, 8},
        {-3e38, 3e38, 11, 0, 0, 0, 8},  // its width overflows 32-bit reals
    };
    for (const Case& c : cases) {
        const Limits got = limits(c.A, c.B, c.N);
        SCOPED_TRACE(testing::Message() << c.A << ".." << c.B << " N=" << c.N);
        EXPECT_EQ(got.FLAG, c.FLAG);
        EXPECT_EQ(got.LO, -777);
        EXPECT_EQ(got.STEP, -777);
        EXPECT_EQ(got.HI, -777);
    }
}

// Over many ranges and tick counts: the limits lie at most half a step inside
// the range, HI is N - 1 steps above LO, and the step is one of the nice
// values times a power of ten.
TEST(AxisLimits, LimitsCoverTheRangeWithANiceStep) {
    std::mt19937 generator(20261207);
    std::uniform_real_distribution<double> exponent(-6.0, 6.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> ticks(2, 40);
    const double nice[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10};
    for (int trial = 0; trial < 20000; ++trial) {
        const double scale = std::pow(10.0, exponent(generator));
        const float A = static_cast<float>(unit(generator) * scale);
        const float B = static_cast<float>(A + std::fabs(unit(generator)) * scale + scale * 1e-3);
        const std::int32_t N = ticks(generator);
        const Limits got = limits(A, B, N);
        SCOPED_TRACE(testing::Message() << A << ".." << B << " N=" << N);
        ASSERT_EQ(got.FLAG, 0);
        const double slack = 1e-5 * got.STEP;
        EXPECT_LE(got.LO, A + 0.5 * got.STEP + slack);
        EXPECT_GE(got.HI, B - 0.5 * got.STEP - slack);
        EXPECT_NEAR(got.HI - got.LO, (N - 1) * got.STEP, 1e-9 * std::fabs(got.HI) + slack);
        const double mantissa = got.STEP / std::pow(10.0, std::floor(std::log10(got.STEP)));
        bool isNice = false;
        for (double value : nice) isNice = isNice || std::fabs(mantissa - value) < 1e-5 * value;
        EXPECT_TRUE(isNice) << "step " << got.STEP;
    }
}

TEST(TickFormat, FormatByMagnitude) {
    const struct {
        double V;
        const char* format;
    } cases[] = {
        {1500, "(f10.0)  "},   {0.05, "(f10.3)  "},   {2E6, "(e10.1)  "},    {0, "(f10.1)  "},
        {-0.05, "(f10.3)  "},  {999, "(f10.1)  "},    {999.5, "(f10.0)  "},  {999999, "(f10.0)  "},
        {0.9, "(f10.2)  "},    {0.5, "(f10.2)  "},    {0.009, "(f10.4)  "},  {5E-5, "(f10.6)  "},
        {5E-6, "(e10.4)  "},   {1E-30, "(e10.4)  "},  {-2E6, "(e10.1)  "},   {12.5, "(f10.1)  "},
    };
    for (const auto& c : cases) EXPECT_EQ(tickFormat(c.V), c.format) << c.V;
}

TEST(TickFormat, TextIsTheValueInItsFormat) {
    EXPECT_EQ(tickText(1500), "     1500.");
    EXPECT_EQ(tickText(0.05), "     0.050");
    EXPECT_EQ(tickText(2E6), "   0.2E+07");
    EXPECT_EQ(tickText(0), "       0.0");
    EXPECT_EQ(tickText(22.5), "      22.5");
    EXPECT_EQ(tickText(5E-6), "0.5000E-05");
}
