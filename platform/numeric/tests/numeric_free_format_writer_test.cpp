// Free-format output lines and their exact reading back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::numeric {
namespace {

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Right-aligned in `columns`, after the line's leading blank.
std::string field(const std::string& text, std::size_t columns) { return blanks(columns - text.size()) + text; }

TEST(NumericFreeFormatLine, NumberForms) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {"empty line", FreeFormatLine().str(), " "},
        {"integer", FreeFormatLine().integer(3).str(), " " + field("3", 12)},
        {"negative integer", FreeFormatLine().integer(-500).str(), " " + field("-500", 12)},
        {"wide integer keeps a blank", FreeFormatLine().integer(-1234567890123).str(), "  -1234567890123"},
        {"32-bit 1.5", FreeFormatLine().real32(1.5f).str(), " " + field("1.50000000", 16)},
        // 0.1f is 0.100000001490116..., 1234.5678f is 1234.5677490234375.
        {"32-bit 0.1", FreeFormatLine().real32(0.1f).str(), " " + field("0.100000001", 16)},
        {"32-bit 1234.5678", FreeFormatLine().real32(1234.5678f).str(), " " + field("1234.56775", 16)},
        {"32-bit -20", FreeFormatLine().real32(-20.0f).str(), " " + field("-20.0000000", 16)},
        {"32-bit zero", FreeFormatLine().real32(-0.0f).str(), " " + field("0.00000000", 16)},
        // 123456789 is not a 32-bit real; the nearest is 123456792.
        {"32-bit nine digits", FreeFormatLine().real32(123456789.0f).str(), " " + field("123456792.", 16)},
        {"32-bit 1E9", FreeFormatLine().real32(1.0e9f).str(), " " + field("1.00000000E+09", 16)},
        {"32-bit 1E-5", FreeFormatLine().real32(1.0e-5f).str(), " " + field("9.99999975E-06", 16)},
        {"32-bit 1E21", FreeFormatLine().real32(1.0e21f).str(), " " + field("1.00000002E+21", 16)},
        {"32-bit largest", FreeFormatLine().real32(-std::numeric_limits<float>::max()).str(),
         " " + field("-3.40282347E+38", 16)},
        {"64-bit 0.1", FreeFormatLine().real64(0.1).str(), " " + field("0.10000000000000001", 25)},
        {"64-bit -2.5", FreeFormatLine().real64(-2.5).str(), " " + field("-2.5000000000000000", 25)},
        {"64-bit 523456.5", FreeFormatLine().real64(523456.5).str(), " " + field("523456.50000000000", 25)},
        {"64-bit 1E100", FreeFormatLine().real64(1.0e100).str(), " " + field("1.0000000000000000E+100", 25)},
        {"64-bit 1E21", FreeFormatLine().real64(1.0000000200408773e21).str(),
         " " + field("1.0000000200408773E+21", 25)},
        {"64-bit zero", FreeFormatLine().real64(0.0).str(), " " + field("0.0000000000000000", 25)},
        {"NaN", FreeFormatLine().real64(std::nan("")).str(), " " + field("NaN", 25)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(NumericFreeFormatLine, TextsAndItemsInARow) {
    EXPECT_EQ(FreeFormatLine().text("  Data File :").text("c:\\d.txt").str(), "   Data File :c:\\d.txt");
    EXPECT_EQ(FreeFormatLine().text("abc", 5).str(), " abc  ");
    EXPECT_EQ(FreeFormatLine().text("abcdef", 3).str(), " abc");
    EXPECT_EQ(FreeFormatLine().integer(7).real32(2.0f).str(),
              " " + field("7", 12) + field("2.00000000", 16));
    EXPECT_EQ(FreeFormatLine().text(" ERROR - grid file : ").text("g.txt").text(" not exist,").str(),
              "  ERROR - grid file : g.txt not exist,");
}

// Every written real reads back to the same value, over a wide range of magnitudes.
TEST(NumericFreeFormatLine, RealsReadBackExactly) {
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::vector<double> doubles;
    std::vector<float> floats;
    for (int i = 0; i < 5000; ++i) {
        doubles.push_back(std::ldexp(mantissa(engine), exponent(engine)));
        floats.push_back(static_cast<float>(std::ldexp(mantissa(engine), exponent(engine) / 3)));
    }
    doubles.insert(doubles.end(), {0.1, 0.099999999999999992, 9.9999999999999995e16, 1.0e17, 0.3,
                                   std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()});
    floats.insert(floats.end(), {0.1f, 0.099999994f, 999999936.0f, 1.0e9f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min()});
    std::ostringstream file;
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        FreeFormatLine line;
        line.real64(doubles[i]).real32(floats[i % floats.size()]);
        file << line.str() << '\n';
    }
    std::istringstream in(file.str());
    FreeFormatReader reader(in);
    std::vector<double> record(2);
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        ASSERT_EQ(reader.readReals(record), ReadStatus::Ok) << i;
        ASSERT_EQ(record[0], doubles[i]) << i;
        ASSERT_EQ(static_cast<float>(record[1]), floats[i % floats.size()]) << i;
    }
}

}  // namespace
}  // namespace kestro::numeric
