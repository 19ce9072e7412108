// How far apart 32-bit coordinates lie at a distance from the false origin,
// worked by hand from the powers of two, the mean spacing of points over a
// box, and where the tolerance lets runs go on: national grids and the
// false origin's 1e4 at their usual spacings, a datum typed with three
// digits too many not.
#include <gtest/gtest.h>

#include "engine/core/prediction/coordinate_places.hpp"

namespace kestro::engine {
namespace {

TEST(CoordinatePlaces, GapOfThe32BitRealsAtADistance) {
    const struct {
        double reach, gap;
    } cases[] = {
        {0.0, 1.401298464324817e-45},  // the smallest subnormal
        {1.0, 1.0 / 8388608.0},        // 2^-23
        {10000.0, 1.0 / 1024.0},       // 2^13 <= 1e4 < 2^14: 2^(13-23)
        {-10000.0, 1.0 / 1024.0},
        {1048576.0, 0.125},            // 2^20: the gap above it
        {1e6, 0.0625},                 // 2^19 <= 1e6 < 2^20
        {1e9, 64.0},                   // 2^29 <= 1e9 < 2^30
        {1e14, 8388608.0},             // 2^46 <= 1e14 < 2^47
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        EXPECT_EQ(realGap(c.reach), c.gap);
    }
}

TEST(CoordinatePlaces, MeanSpacingOverABox) {
    EXPECT_DOUBLE_EQ(meanSpacing({0, 1000, 0, 1000}, 400), 50.0);   // sqrt(1e6 / 400)
    EXPECT_DOUBLE_EQ(meanSpacing({-5, 5, 2, 4}, 5), 2.0);           // sqrt(20 / 5)
    EXPECT_DOUBLE_EQ(meanSpacing({0, 90, 7, 7}, 10), 10.0);         // a line: its length over 9 gaps
    EXPECT_DOUBLE_EQ(meanSpacing({3, 3, 0, 30}, 4), 10.0);
    EXPECT_EQ(meanSpacing({0, 10, 0, 10}, 1), 0.0);                 // one point: no spacing
    EXPECT_EQ(meanSpacing({2, 2, 5, 5}, 3), 0.0);                   // one place
    EXPECT_EQ(meanSpacing({1E20f, -1E20f, 1E20f, -1E20f}, 0), 0.0);  // an empty box
}

TEST(CoordinatePlaces, WhereRunsGoOnAndWhereTheyStop) {
    const struct {
        const char* name;
        double reach, spacing;
        bool keeps;
    } cases[] = {
        // Half the gap at most a hundredth of the spacing.
        {"the false origin's 1e4 at a spacing of 5 cm", 10000.0, 0.05, true},
        {"the false origin's 1e4 at a spacing of 4 cm", 10000.0, 0.04, false},
        {"a national grid 1e6 from the origin at 3.125 m", 1e6, 3.125, true},
        {"a national grid 1.2e6 from the origin at 6.25 m", 1.2e6, 6.25, true},
        {"a national grid 1.2e6 from the origin at 6 m", 1.2e6, 6.0, false},
        {"a national grid 1.2e6 from the origin at 1 km", 1.2e6, 1000.0, true},
        {"a datum at 1e9 in a field of 20 m", 1e9, 20.0, false},
        {"a datum at 1e9 among data 1.5 km apart", 1e9, 1500.0, false},
        {"a datum at 1e14", 1e14, 1e5, false},
        {"no point", -1.0, 1.0, true},
        {"no spacing to keep", 1e14, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepsPlace(c.reach, c.spacing), c.keeps);
    }
}

}  // namespace
}  // namespace kestro::engine
