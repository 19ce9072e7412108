// Single edit descriptors against fields worked out by hand.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/numeric/edit_format.hpp"

namespace kestro::numeric {
namespace {

// One value with the field expected from each descriptor. The member names give the descriptor:
// f10_3 is F10.3, a field 10 wide with 3 decimals. The expected texts include the leading and
// trailing blanks, since the full width is compared.
struct RealCase {
    double value;
    const char* f10_3;
    const char* e12_5;
    const char* scaledE12_5;  // 1PE12.5
    const char* g12_5;
    const char* g15_5;
};

// The common values of the engine's reports under every real descriptor.
const RealCase kRealCases[] = {
    {0.0, "     0.000", " 0.00000E+00", " 0.00000E+00", "  0.0000    ", "     0.0000    "},
    {0.1, "     0.100", " 0.10000E+00", " 1.00000E-01", " 0.10000    ", "    0.10000    "},
    {0.09999, "     0.100", " 0.99990E-01", " 9.99900E-02", " 0.99990E-01", "    0.99990E-01"},
    {1234.5678, "  1234.568", " 0.12346E+04", " 1.23457E+03", "  1234.6    ", "     1234.6    "},
    // 99999.5 has six digits: rounded to five it becomes 100000, too many for G's fixed form.
    {99999.5, " 99999.500", " 0.10000E+06", " 9.99995E+04", " 0.10000E+06", "    0.10000E+06"},
    {123456.7, "123456.700", " 0.12346E+06", " 1.23457E+05", " 0.12346E+06", "    0.12346E+06"},
    // Rounds to zero under F: written without a minus sign.
    {-0.0004, "     0.000", "-0.40000E-03", "-4.00000E-04", "-0.40000E-03", "   -0.40000E-03"},
    {-1.0E7, "**********", "-0.10000E+08", "-1.00000E+07", "-0.10000E+08", "   -0.10000E+08"},
    // Rounds up across the lower limit of G's fixed form.
    {0.099999999, "     0.100", " 0.10000E+00", " 1.00000E-01", " 0.10000    ", "    0.10000    "},
    {99999.4, " 99999.400", " 0.99999E+05", " 9.99994E+04", "  99999.    ", "     99999.    "},
    // Three exponent digits keep the letter where the field has room for it,
    // and take its place only where it has not.
    {1.0E100, "**********", "0.10000E+101", "1.00000E+100", "0.10000E+101", "   0.10000E+101"},
    {-1.0E100, "**********", "-0.10000+101", "-1.00000+100", "-0.10000+101", "  -0.10000E+101"},
    {1.5E-101, "     0.000", "0.15000E-100", "1.50000E-101", "0.15000E-100", "   0.15000E-100"},
    {1.0E-100, "     0.000", " 0.10000E-99", "1.00000E-100", " 0.10000E-99", "    0.10000E-99"},
};

TEST(NumericEditDescriptor, RealDescriptorsOfCommonValues) {
    for (const RealCase& c : kRealCases) {
        // Adds the value to the failure message, because the expectations below show only the two
        // texts.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatF(c.value, 10, 3), c.f10_3);
        EXPECT_EQ(formatE(c.value, 12, 5), c.e12_5);
        // The last argument is the scale factor. With 1, one digit stands before the point and the
        // exponent drops by one to match: 0.1 becomes 1.00000E-01 instead of 0.10000E+00.
        EXPECT_EQ(formatE(c.value, 12, 5, 1), c.scaledE12_5);
        EXPECT_EQ(formatG(c.value, 12, 5), c.g12_5);
        // The same precision in a wider field shows what depends on the width alone: -1.0E100
        // loses its exponent letter in 12 columns and keeps it in 15.
        EXPECT_EQ(formatG(c.value, 15, 5), c.g15_5);
    }
}

// Holds a field already formatted when the table is built, so one table can mix descriptors,
// widths and scale factors. The name serves only to label a failure.
struct FieldCase {
    const char* name;
    std::string actual;
    const char* expected;
};

// The cases separate three ways of rounding. Half to even would give 0.12 for 0.125, and rounding
// the shortest decimal text would give 0.4 for 0.35; the expected 0.13 and 0.3 come only from
// rounding the stored value with halves away from zero.
TEST(NumericEditDescriptor, RoundingOfTheExactBinaryValue) {
    const FieldCase cases[] = {
        // Exact halves go away from zero.
        {"F5.2 of 0.125", formatF(0.125, 5, 2), " 0.13"},
        {"F6.2 of -0.125", formatF(-0.125, 6, 2), " -0.13"},
        {"F3.0 of 2.5", formatF(2.5, 3, 0), " 3."},
        {"F5.1 of 2.25", formatF(2.25, 5, 1), "  2.3"},
        {"E10.2 of 0.125", formatE(0.125, 10, 2), "  0.13E+00"},
        {"E10.1 of 2.5", formatE(2.5, 10, 1), "   0.3E+01"},
        // 0.35 is stored as 0.34999999999999997..., 0.45 as 0.45000000000000001...
        {"F4.1 of 0.35", formatF(0.35, 4, 1), " 0.3"},
        {"F4.1 of 0.45", formatF(0.45, 4, 1), " 0.5"},
        // 1.005 is stored below the half.
        {"F5.2 of 1.005", formatF(1.005, 5, 2), " 1.00"},
        {"F9.2 of 99.995", formatF(99.995, 9, 2), "   100.00"},
        {"F6.0 of 1234.5678", formatF(1234.5678, 6, 0), " 1235."},
        {"F3.0 of 0.3", formatF(0.3, 3, 0), " 0."},
        {"F7.3 of 9.9996", formatF(9.9996, 7, 3), " 10.000"},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The zero before the point is optional, the sign and the digits are not. For 0.1 with three
// decimals, width 5 gives 0.100, width 4 drops the zero, and width 3 is filled with asterisks. The
// scaled cases show how the factor shifts the point: 2 leaves four decimals of the five, and -1
// puts a zero after the point and costs a significant digit.
TEST(NumericEditDescriptor, LeadingZeroAndNarrowFields) {
    const FieldCase cases[] = {
        {"F5.3 of 0.1", formatF(0.1, 5, 3), "0.100"},
        {"F4.3 of 0.1", formatF(0.1, 4, 3), ".100"},
        {"F3.3 of 0.1", formatF(0.1, 3, 3), "***"},
        {"F5.3 of -0.1", formatF(-0.1, 5, 3), "-.100"},
        {"F4.3 of -0.1", formatF(-0.1, 4, 3), "****"},
        {"F6.3 of -0.1", formatF(-0.1, 6, 3), "-0.100"},
        {"F8.3 of -1234.5678", formatF(-1234.5678, 8, 3), "********"},
        {"F9.3 of -1234.5678", formatF(-1234.5678, 9, 3), "-1234.568"},
        {"E11.5 of -1234.5678", formatE(-1234.5678, 11, 5), "-.12346E+04"},
        {"E10.5 of -1234.5678", formatE(-1234.5678, 10, 5), "**********"},
        {"E10.5 of 1234.5678", formatE(1234.5678, 10, 5), ".12346E+04"},
        {"1PE10.5 of -1234.5678", formatE(-1234.5678, 10, 5, 1), "**********"},
        {"2PE12.5 of 1234.5678", formatE(1234.5678, 12, 5, 2), " 12.3457E+02"},
        {"-1PE12.5 of 1234.5678", formatE(1234.5678, 12, 5, -1), " 0.01235E+05"},
        // G whose fixed form does not fit fills the whole field.
        {"G8.5 of -1234.5678", formatG(-1234.5678, 8, 5), "********"},
        {"G9.2 of 1234.5678", formatG(1234.5678, 9, 2), " 0.12E+04"},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The minus sign counts towards the width, so -999 just fills four columns and -100 overflows
// three. The smallest 64-bit integer has no positive counterpart in its type, so it checks that
// the magnitude is formed without overflow; its text fills all 20 columns.
TEST(NumericEditDescriptor, IntegersIncludingNegativesAndOverflow) {
    const FieldCase cases[] = {
        {"I5 of 42", formatI(42, 5), "   42"},
        {"I5 of -42", formatI(-42, 5), "  -42"},
        {"I5 of 0", formatI(0, 5), "    0"},
        {"I4 of -999", formatI(-999, 4), "-999"},
        {"I3 of -100", formatI(-100, 3), "***"},
        {"I3 of 1000", formatI(1000, 3), "***"},
        {"I10 of 2147483647", formatI(2147483647, 10), "2147483647"},
        {"I20 of the smallest 64-bit integer", formatI(std::numeric_limits<std::int64_t>::min(), 20),
         "-9223372036854775808"},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Rounds an exact decimal digit string (no point) at `keep` digits, half away from zero.
std::string roundDigitsByHand(std::string digits, std::size_t keep, bool& carriedOut) {
    // One digit decides, because the input is the exact expansion: a 5 or more there means at
    // least half. It must be read before the resize below cuts it off.
    const bool up = digits.size() > keep && digits[keep] >= '5';
    // Also pads with zeros when fewer than `keep` digits were given.
    digits.resize(keep, '0');
    carriedOut = false;
    if (up) {
        // Carries through trailing nines: "1996" kept to three digits becomes "200".
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            // Every kept digit was a nine, or none was kept, so the result is one digit longer
            // than `keep`: "9996" at three becomes "1000". The callers use the flag to move the
            // point or the exponent.
            carriedOut = true;
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    return digits;
}

// F of a value from its exact decimal expansion (every double has a finite one).
std::string fixedByHand(double value, int decimals) {
    // Room for up to 309 integer digits, the point and the 1100 decimals requested. A double needs
    // at most 1074 decimals, so the expansion is complete and nothing has been rounded before the
    // hand rounding.
    std::vector<char> buffer(2000);
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::fixed, 1100).ptr;
    const std::string exact(buffer.data(), end);
    const std::size_t point = exact.find('.');
    // With the point removed, `point` is also the number of integer digits, so the digits to keep
    // are that number plus the decimals.
    const std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    bool carriedOut = false;
    std::string rounded = roundDigitsByHand(digits, point + static_cast<std::size_t>(decimals), carriedOut);
    // A carry adds an integer digit: 9.96875 at one decimal keeps "99", which becomes "100" and is
    // split as 10.0.
    const std::size_t integerDigits = point + (carriedOut ? 1 : 0);
    std::string text = rounded.substr(0, integerDigits) + "." + rounded.substr(integerDigits);
    // A negative value that rounds to zero gets no minus sign, the rule the table expects for
    // -0.0004 under F10.3.
    if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text = "-" + text;
    return text;
}

// E (no scale factor) of a value from its exact decimal expansion.
std::string exponentByHand(double value, int digits) {
    std::vector<char> buffer(2000);
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::scientific, 800).ptr;
    const std::string exact(buffer.data(), end);
    const std::size_t mark = exact.find('e');
    // to_chars puts one digit before the point, this form none, so the exponent is one higher:
    // 1.2345e+03 is 0.12345E+04.
    int exponent = std::stoi(exact.substr(mark + 1)) + 1;
    // Joins the digit before the point to those after it, leaving out the point at index 1.
    const std::string mantissa = exact.substr(0, 1) + exact.substr(2, mark - 2);
    bool carriedOut = false;
    std::string rounded = roundDigitsByHand(mantissa, static_cast<std::size_t>(digits), carriedOut);
    if (carriedOut) {
        // After a carry the digits are a 1 and zeros, one too many: "1000" for three digits
        // becomes "100", and the exponent takes up the factor of ten.
        rounded.pop_back();
        ++exponent;
    }
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    return std::string(value < 0 ? "-" : "") + "0." + rounded + "E" + (exponent < 0 ? "-" : "+") +
           (exponentDigits.size() < 2 ? "0" : "") + exponentDigits;
}

// Compares the formatters with the hand-made references above over 20000 values. The engine has a
// fixed seed, so a failure can be repeated with the same library.
TEST(NumericEditDescriptor, AgreesWithRoundingTheExactDecimalExpansion) {
    std::mt19937_64 engine(7);
    std::uniform_int_distribution<std::int64_t> numerator(-400000, 400000);
    // Dividing by a small power of two gives values with short exact expansions: 5 / 2^3 is 0.625,
    // an exact half at two decimals.
    std::uniform_int_distribution<int> power(0, 12);
    std::uniform_real_distribution<double> wide(-1.0e6, 1.0e6);
    std::uniform_int_distribution<int> decimals(0, 8);
    for (int i = 0; i < 20000; ++i) {
        // Dyadic fractions give many exact halves; the others any binary value.
        const double value = i % 2 == 0 ? std::ldexp(static_cast<double>(numerator(engine)), -power(engine))
                                        : wide(engine) * std::pow(10.0, -power(engine));
        const int d = decimals(engine);
        const std::string expectedFixed = fixedByHand(value, d);
        // Width 40 leaves ample room, so neither asterisks nor a dropped leading zero can occur.
        // The longest reference here has 17 characters, so the padding length cannot wrap below
        // zero.
        ASSERT_EQ(formatF(value, 40, d), std::string(40 - expectedFixed.size(), ' ') + expectedFixed) << value;
        if (value == 0.0) continue;
        // One digit more than the decimals, so that at least one significant digit is asked for
        // when d is 0.
        const std::string expectedExponent = exponentByHand(value, d + 1);
        ASSERT_EQ(formatE(value, 40, d + 1), std::string(40 - expectedExponent.size(), ' ') + expectedExponent)
            << value;
    }
}

// These words are right-aligned like numbers. Infinity is short in 5 columns and spelled out in
// 12, and a field too narrow even for NaN is filled with asterisks.
TEST(NumericEditDescriptor, ValuesThatAreNotNumbers) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatF(std::nan(""), 8, 2), "     NaN");
    EXPECT_EQ(formatF(infinity, 5, 1), "  Inf");
    EXPECT_EQ(formatE(-infinity, 12, 5), "   -Infinity");
    EXPECT_EQ(formatG(std::nan(""), 2, 1), "**");
}

}  // namespace
}  // namespace kestro::numeric
