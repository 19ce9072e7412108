/*
 * Tests a sort that works in place on part of a key array and makes the same moves in its
 * companion arrays. The helper gives each key two companions, a tag computed from the key and its
 * starting index, so a test can trace where every element came from. Plain shapes and random keys
 * are checked against std::sort, while ties, NaN, part ranges and the limit on companions are
 * checked against orders worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/data/sort_permute.hpp"

using kestro::engine::CompanionArray;
using kestro::engine::sortKeysAndCompanions;

namespace {

// Sorts keys with a float and an integer companion that remember where each key came from.
struct Sorted {
    std::vector<float> keys, tags;
    std::vector<std::int32_t> origins;
};

Sorted sortWithCompanions(std::vector<float> keys, std::int64_t first, std::int64_t last) {
    // The result gets its own copy of the keys, so the parameter stays unsorted.
    Sorted result{keys, {}, {}};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        result.tags.push_back(keys[i] * 10.0f + 0.5f);
        result.origins.push_back(static_cast<std::int32_t>(i));
    }
    // The pointers are taken after the last push_back, because a growing vector may move its
    // storage.
    const CompanionArray companions[] = {result.tags.data(), result.origins.data()};
    // Both ends of the range are included: 2 and 6 sort five keys.
    sortKeysAndCompanions(first, last, result.keys.data(), companions);
    return result;
}

}  // namespace

TEST(SortPermute, SortsRangesOfManyShapesAndCarriesCompanions) {
    std::mt19937 generator(12345);
    std::uniform_int_distribution<int> few(0, 5);
    std::uniform_real_distribution<float> many(-1000.0f, 1000.0f);
    struct Case {
        const char* name;
        std::vector<float> keys;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one", {3}},
        {"two in order", {1, 2}},
        {"two reversed", {2, 1}},
        {"three reversed", {3, 2, 1}},
        {"all equal", std::vector<float>(17, 4.0f)},
        {"sorted", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"reversed", {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"organ pipe", {1, 3, 5, 7, 9, 8, 6, 4, 2}},
        {"negatives", {-1, 5, -3, 0, -0.5f, 2}},
    };
    Case ties{"many ties", {}};
    for (int i = 0; i < 500; ++i) ties.keys.push_back(static_cast<float>(few(generator)));
    cases.push_back(ties);
    Case spread{"random", {}};
    for (int i = 0; i < 3000; ++i) spread.keys.push_back(many(generator));
    cases.push_back(spread);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = static_cast<std::int64_t>(c.keys.size());
        // The empty case passes the range 0 to -1, which must leave everything alone.
        const Sorted result = sortWithCompanions(c.keys, 0, n - 1);
        std::vector<float> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(result.keys, expected);
        // Each position's companions still belong to the key now there.
        std::vector<bool> used(c.keys.size(), false);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const auto origin = static_cast<std::size_t>(result.origins[i]);
            EXPECT_EQ(c.keys[origin], result.keys[i]);
            // Exact equality is right here, as the tag was made with the same expression from the
            // same key.
            EXPECT_EQ(result.tags[i], c.keys[origin] * 10.0f + 0.5f);
            // Among equal keys the checks above would also pass if one index were carried twice
            // and another lost, so each index may turn up once only.
            EXPECT_FALSE(used[origin]);
            used[origin] = true;
        }
    }
}

// Records at one location are merged in the order they were read, and a
// run of equal keys costs no more than any other input.
TEST(SortPermute, EqualKeysKeepTheirOrderAndNaNGoesLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Sorted result = sortWithCompanions({2, nan, 1, 2, 1, nan, 2, 0}, 0, 7);
    // Compares starting indices rather than keys, since NaN is not equal even to itself. The 0
    // came from index 7, the ones from 2 and 4, the twos from 0, 3 and 6, and the NaNs from 1 and
    // 5.
    EXPECT_EQ(result.origins, (std::vector<std::int32_t>{7, 2, 4, 0, 3, 6, 1, 5}));

    std::vector<float> many(200000, 5.0f);
    many[123456] = 4.0f;
    const Sorted same = sortWithCompanions(many, 0, static_cast<std::int64_t>(many.size()) - 1);
    EXPECT_EQ(same.origins[0], 123456);
    for (std::size_t i = 1; i < many.size(); ++i) {
        // The 4 moves to the front, so the fives that stood before it shift up by one: position
        // 123456 holds index 123455, and from 123457 on nothing has moved. ASSERT stops at the
        // first mismatch instead of reporting thousands.
        ASSERT_EQ(same.origins[i], static_cast<std::int32_t>(i < 123457 ? i - 1 : i));
    }
}

TEST(SortPermute, LeavesEverythingOutsideTheRangeAlone) {
    const std::vector<float> keys = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // Only 7, 6, 5, 4, 3 at positions 2 to 6 are turned round. The 9 and 8 before them and the 2,
    // 1, 0 after them would move if the range were overrun.
    const Sorted result = sortWithCompanions(keys, 2, 6);
    EXPECT_EQ(result.keys, (std::vector<float>{9, 8, 3, 4, 5, 6, 7, 2, 1, 0}));
    EXPECT_EQ(result.origins, (std::vector<std::int32_t>{0, 1, 6, 5, 4, 3, 2, 7, 8, 9}));
}

TEST(SortPermute, MovesNoCompanionWhenGivenMoreThanSeven) {
    std::vector<float> keys = {3, 1, 2};
    std::vector<std::vector<float>> arrays(8, std::vector<float>{30, 10, 20});
    std::vector<CompanionArray> companions;
    for (auto& array : arrays) companions.emplace_back(array.data());
    // With eight companions the keys are still sorted but no companion moves, not even the first
    // seven.
    sortKeysAndCompanions(0, 2, keys.data(), companions);
    EXPECT_EQ(keys, (std::vector<float>{1, 2, 3}));
    for (const auto& array : arrays) EXPECT_EQ(array, (std::vector<float>{30, 10, 20}));

    std::vector<float> seven = {3, 1, 2};
    // One companion fewer brings the count to seven, and now all of them follow the keys. The
    // arrays still hold 30, 10, 20 from the first call, so only the keys have to be supplied
    // afresh.
    companions.pop_back();
    sortKeysAndCompanions(0, 2, seven.data(), companions);
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(arrays[k], (std::vector<float>{10, 20, 30}));
}
