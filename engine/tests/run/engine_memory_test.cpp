// Memory that runs out at one of the run's large holdings stops the run with
// a message that says what could not be held and about how much memory it
// takes, never with an unexpected error. Each case refuses, in this process,
// every allocation from a size on that only that holding reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/allocation_counter.hpp"
#include "engine/testing/run_fixture.hpp"

namespace {

using kestro::engine::testing::g_refuseFrom;
using kestro::engine::testing::g_refuseTo;

// `count` data at distinct places of a 1000 m square, one a line; then the
// first `again` of them once more, at the same places.
std::string scattered(int count, int again = 0) {
    std::string text = "x y value\n";
    for (int i = 0; i < count + again; ++i) {
        const std::int64_t place = i < count ? i : i - count;
        text += std::to_string(place * 7919 % 1000) + " " + std::to_string(place * 104729 % 997) + " " +
                std::to_string(1 + i % 9) + "\n";
    }
    return text;
}

class EngineMemory : public kestro::engine::testing::RunFixture {};

TEST_F(EngineMemory, EachLargeHoldingThatCannotBeHeldIsNamedWithItsSize) {
    const std::string elsewhere = "; keep fewer records in the data file (DATFIL), or run where more memory is free";
    constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* name;
        int records, again;
        std::vector<std::pair<std::string, std::string>> keys;
        std::size_t refuseFrom, refuseTo;  // bytes
        std::string message;               // the stop's line
    };
    const std::vector<Case> cases = {
        // X, Y and Z take 400 kB each, the 64-bit coordinates 800 kB each: 28
        // bytes a record with 5 to spare.
        {"the data arrays", 100'000, 0, {}, 300'000, kAnySize,
         " ERROR - cannot hold 100,000 data records (2.8 MB of memory)" + elsewhere},
        // Beside them, a 64-bit position for each: 800 kB (the 64-bit
        // coordinates' 800,040 bytes pass).
        {"the sort", 100'000, 0, {}, 500'000, 800'020,
         " ERROR - cannot hold the sorting of 100,000 data points (1.6 MB of memory)" + elsewhere},
        // A radius of 1 gives 500 x 500 cells: a cell index of 1 MB.
        {"the search index", 30'000, 0, {{"jsetrad", "1"}, {"radius", "1"}}, 500'000, kAnySize,
         " ERROR - cannot hold the search index of 30,000 data points (1.8 MB of memory)" + elsewhere},
        // A kriging matrix of 502 x 502 64-bit reals: 2 MB.
        {"the kriging system", 600, 0, {{"maxpts", "500"}}, 1'000'000, kAnySize,
         " ERROR - cannot hold a kriging system for MAXPTS = 500 (8.0 MB of memory); set MAXPTS lower, or run "
         "where more memory is free"},
        // Sums of 100,002 classes: 3.2 MB.
        {"the lag table", 36, 0, {{"jcomvar", "1"}, {"nlag", "100000"}}, 2'000'000, kAnySize,
         " ERROR - cannot hold a lag table of 100,000 lags (6.8 MB of memory); set NLAG lower, or run where more "
         "memory is free"},
        // More than 10,000 data: a sample is drawn, with a 64-bit place for each of the 90,000 points left
        // after merging (720 kB); the sort's positions of the 100,000 records (800 kB) are not refused.
        {"the draw of the variogram's sample", 90'000, 10'000, {{"jcomvar", "1"}}, 700'000, 780'000,
         " ERROR - cannot hold the draw of the variogram's sample from 90,000 data points (720 kB of memory)" +
             elsewhere},
    };
    set("dstinc", "100");  // 11 x 11 points: the holdings, not the kriging, are what the cases show
    const auto initialKeys = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = initialKeys;
        for (const auto& [key, value] : c.keys) set(key, value);
        writeControl();
        kestro::engine::testing::writeFile(folder.file("data.txt"), scattered(c.records, c.again));
        std::vector<std::string> stopMessage;
        g_refuseFrom = c.refuseFrom;
        g_refuseTo = c.refuseTo;
        const int exitCode =
            kestro::engine::runEngine(session, {"control.txt"}, kestro::engine::testing::fixedClock(), &stopMessage);
        g_refuseFrom = g_refuseTo = kAnySize;
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(stopMessage, std::vector<std::string>{c.message});
        // Without the refusal the same run kriges.
        std::vector<std::string> unrefused;
        const auto clock = kestro::engine::testing::fixedClock();
        EXPECT_EQ(kestro::engine::runEngine(session, {"control.txt"}, clock, &unrefused), 0)
            << (unrefused.empty() ? "" : unrefused.back());
    }
}

}  // namespace
