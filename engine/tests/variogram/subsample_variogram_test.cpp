// The random subset of a large data set: its size, its order, and the points
// chosen, against a shuffle written here from the generator's definition.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/variogram/subsample_variogram.hpp"
#include "platform/numeric/random.hpp"

namespace {

using kestro::engine::PointSubset;
using kestro::numeric::CombinedGenerator;

struct Data {
    std::vector<float> X, Y, Z;
};

// Point k sits at x = k, so a point's x names it.
Data numberedData(int n) {
    Data data;
    for (int k = 0; k < n; ++k) {
        data.X.push_back(static_cast<float>(k));
        // 37 and 101 share no factor, so Y runs through 101 different values before it repeats; k
        // = 3 gives 111 % 101 = 10.
        data.Y.push_back(static_cast<float>((k * 37) % 101));
        data.Z.push_back(static_cast<float>(std::sin(0.01 * k)));
    }
    return data;
}

// Builds a fresh generator on each call, so two calls with the same four seeds start the same
// sequence, however far the other has been advanced.
CombinedGenerator seeded(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    CombinedGenerator generator;
    generator.seed(a, b, c, d);
    return generator;
}

// The point numbers (0-based) kept by the shuffle: numbers 1..n in places
// 1..n; from the last place down, exchange with place floor(i u) + 1, u drawn
// as the 32-bit value draw * 2.328306e-10 + 0.5; keep place i when it holds
// a number up to 10000.
std::vector<int> expectedKept(int n, CombinedGenerator generator) {
    std::vector<int> places(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) places[static_cast<std::size_t>(i)] = i;
    for (int i = n; i >= 1; --i) {
        // The product and the sum are 32-bit: in double, i u could fall on the other side of a
        // whole number and choose another place. A draw of 0 gives u = 0.5, and with i = 5 that is
        // floor(2.5) + 1 = place 3.
        const float u = static_cast<float>(generator.next()) * 2.328306e-10f + 0.5f;
        const int k = static_cast<int>(std::floor(static_cast<float>(i) * u)) + 1;
        // k may equal i, which leaves the number where it is. Later turns work on places below i,
        // so place i is final after this exchange.
        std::swap(places[static_cast<std::size_t>(k)], places[static_cast<std::size_t>(i)]);
    }
    std::vector<int> kept;
    // With n of at least 10000, exactly 10000 of the numbers pass this test. Walking the places
    // upwards gives the point numbers in rising order, which is the input order.
    for (int i = 1; i <= n; ++i)
        if (places[static_cast<std::size_t>(i)] <= 10000) kept.push_back(i - 1);
    return kept;
}

std::vector<int> keptNumbers(const PointSubset& subset) {
    std::vector<int> numbers;
    for (const float x : subset.X) numbers.push_back(static_cast<int>(x));
    return numbers;
}

TEST(SubsampleVariogram, ExactlyTenThousandPointsInInputOrderAsTheShuffleChooses) {
    const Data data = numberedData(12345);
    for (const auto& seed : {std::array<std::int32_t, 4>{34 * 2026, 12 * 10, 7 * 6, 10 * 5},
                             std::array<std::int32_t, 4>{-5, 0, 2147483647, -2147483647}}) {
        CombinedGenerator generator = seeded(seed[0], seed[1], seed[2], seed[3]);
        const PointSubset subset = kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, generator);
        // A wrong size stops the test here, since the loop below indexes Y and Z by the length of
        // X.
        ASSERT_EQ(subset.X.size(), 10000u);
        ASSERT_EQ(subset.Y.size(), 10000u);
        ASSERT_EQ(subset.Z.size(), 10000u);
        const std::vector<int> numbers = keptNumbers(subset);
        EXPECT_EQ(numbers, expectedKept(12345, seeded(seed[0], seed[1], seed[2], seed[3])));
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const auto point = static_cast<std::size_t>(numbers[k]);
            EXPECT_EQ(subset.Y[k], data.Y[point]);
            EXPECT_EQ(subset.Z[k], data.Z[point]);
        }
    }
}

TEST(SubsampleVariogram, SameSeedSameSubsetOtherSeedOtherSubset) {
    // With 10001 points a single one is left out, so a and c differ just when their missing points
    // differ.
    const Data data = numberedData(10001);
    CombinedGenerator first = seeded(1, 2, 3, 4), second = seeded(1, 2, 3, 4), other = seeded(1, 2, 3, 5);
    const auto a = keptNumbers(kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, first));
    const auto b = keptNumbers(kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, second));
    const auto c = keptNumbers(kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, other));
    EXPECT_EQ(a.size(), 10000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The generator has moved on: a second subset of the same run differs.
    EXPECT_NE(keptNumbers(kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, first)), a);
}

TEST(SubsampleVariogram, SmallDataAreKeptWhole) {
    // 10000 is the largest size kept whole; one point more, as in the test above, already drops
    // one.
    const Data data = numberedData(10000);
    CombinedGenerator generator = seeded(9, 9, 9, 9);
    const PointSubset subset = kestro::engine::drawVariogramSubset(data.X, data.Y, data.Z, generator);
    EXPECT_EQ(subset.X, data.X);
    EXPECT_EQ(subset.Z, data.Z);
}

// Compares the estimate's table with one built directly from the points that expectedKept names,
// using the same seeds and the same lags.
TEST(SubsampleVariogram, EstimatesOnTheSubset) {
    const Data data = numberedData(10200);
    kestro::engine::VariogramOptions options;
    options.lags = {12, 130.0f, 50.0f, 3};
    options.model.MODTYP = 2;
    options.dataVariance = 0.5f;

    CombinedGenerator generator = seeded(11, 22, 33, 44);
    kestro::engine::VariogramFitState state;
    const auto estimate =
        kestro::engine::subsampleVariogram(data.X, data.Y, data.Z, options, state, generator);

    Data subset;
    for (const int point : expectedKept(10200, seeded(11, 22, 33, 44))) {
        subset.X.push_back(data.X[static_cast<std::size_t>(point)]);
        subset.Y.push_back(data.Y[static_cast<std::size_t>(point)]);
        subset.Z.push_back(data.Z[static_cast<std::size_t>(point)]);
    }
    kestro::numeric::UniformGenerator uniform;
    const auto table = kestro::engine::empiricalVariogram(subset.X, subset.Y, subset.Z, options.lags, uniform);
    ASSERT_EQ(estimate.status, kestro::engine::VariogramStatus::ok);
    // No tolerance is allowed: rounded sums depend on the order of their terms, so a reordered
    // subset could fail here even with the right members.
    EXPECT_EQ(estimate.table.h, table.h);
    EXPECT_EQ(estimate.table.g, table.g);
    EXPECT_EQ(estimate.table.pairs, table.pairs);
}

}  // namespace
