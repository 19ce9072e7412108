// The two random generators: exact sequences and basic uniformity.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstdint>

#include "platform/numeric/random.hpp"

namespace kestro::numeric {
namespace {

// The combined generator written out in 64-bit arithmetic, independently.
struct ReferenceGenerator {
    std::int64_t s1, s2, s3, c;
    std::int32_t next() {
        const std::int64_t t = s1;
        s1 = s3 - s1;
        if (s1 < 0) s1 += 2147483579;
        s3 = s2;
        s2 = t;
        c = (69069 * c + 1013904243) % 4294967296;
        std::int64_t result = (s1 + c) % 4294967296;
        if (result >= 2147483648) result -= 4294967296;
        return static_cast<std::int32_t>(result);
    }
};

TEST(NumericCombinedGenerator, FirstValuesFromTheDefaultState) {
    CombinedGenerator generator;
    // Worked by hand: S1 = 521288629 - 16163801 = 505124828, C = 69069 * 1131199299 + 1013904243 mod 2^32.
    EXPECT_EQ(generator.next(), -1721637130);
    EXPECT_EQ(generator.next(), 1280924425);
    EXPECT_EQ(generator.next(), 1882737284);
}

TEST(NumericCombinedGenerator, SeedingSetsTheStateAndReturnsTheLastArgument) {
    CombinedGenerator generator;
    EXPECT_EQ(generator.seed(-5, 7, 0, 12345), 12345);
    // S3 = 6, S2 = 8, S1 = 1, C = 12345: first S1 = 6 - 1 = 5, C = 69069 * 12345 + 1013904243.
    EXPECT_EQ(generator.next(), 5 + 1866561048);
    EXPECT_EQ(generator.next(), 485604526);
    // The third step borrows: S1 = 1 - 3 + 2147483579.
    EXPECT_EQ(generator.next(), -314394853);
}

TEST(NumericCombinedGenerator, MatchesTheReferenceOverALongRun) {
    struct Seed {
        std::int32_t a, b, c, d;
    };
    const Seed seeds[] = {{0, 0, 0, 0}, {202400, 12, 5, -77}, {2147483646, -2147483647, 99, 2147483647}};
    for (const Seed& seed : seeds) {
        CombinedGenerator generator;
        generator.seed(seed.a, seed.b, seed.c, seed.d);
        ReferenceGenerator reference{std::llabs(seed.c) + 1, std::llabs(seed.b) + 1, std::llabs(seed.a) + 1,
                                     static_cast<std::int64_t>(static_cast<std::uint32_t>(seed.d))};
        for (int i = 0; i < 100000; ++i) ASSERT_EQ(generator.next(), reference.next()) << i;
    }
    CombinedGenerator generator;
    ReferenceGenerator reference{16163801, 362436069, 521288629, 1131199299};
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(generator.next(), reference.next()) << i;
}

TEST(NumericUniformGenerator, RangeGridMeanAndRepeatability) {
    UniformGenerator first;
    UniformGenerator second;
    constexpr int kDraws = 100000;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    int distinctFromPrevious = 0;
    float previous = -1.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float value = first.next();
        ASSERT_EQ(value, second.next()) << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        const double scaled = static_cast<double>(value) * 16777216.0;
        ASSERT_EQ(scaled, std::floor(scaled)) << "not a multiple of 2^-24";
        sum += value;
        sumOfSquares += static_cast<double>(value) * value;
        if (value != previous) ++distinctFromPrevious;
        previous = value;
    }
    // The mean of 1e5 uniform draws has a standard deviation near 0.0009.
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 0.5, 0.005);
    EXPECT_NEAR(sumOfSquares / kDraws - mean * mean, 1.0 / 12.0, 0.003);
    EXPECT_GT(distinctFromPrevious, kDraws - 10);
}

// Seeking lands where drawing one value after another would: checked against
// the plain sequence at small, odd and large positions, and back again.
TEST(NumericUniformGenerator, SeekMatchesDrawingInTurn) {
    UniformGenerator drawn;
    std::vector<float> sequence;
    for (int i = 0; i < 5000; ++i) sequence.push_back(drawn.next());
    EXPECT_EQ(drawn.position(), 5000u);
    for (const std::uint64_t position : {0u, 1u, 2u, 3u, 63u, 64u, 1000u, 4095u, 4999u}) {
        UniformGenerator sought;
        sought.seek(4321);
        sought.seek(position);
        EXPECT_EQ(sought.position(), position);
        EXPECT_EQ(sought.next(), sequence[position]) << position;
    }
    // Far ahead: seeking 2^40 + 5 equals seeking 2^40 and drawing five values.
    UniformGenerator far, near;
    far.seek((1ULL << 40) + 5);
    near.seek(1ULL << 40);
    for (int i = 0; i < 5; ++i) near.next();
    EXPECT_EQ(far.next(), near.next());
}

}  // namespace
}  // namespace kestro::numeric
