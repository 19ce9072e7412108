// The cell index and the neighbourhood searches, checked against brute-force
// searches over all data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "allocation_counter.hpp"
#include "core/search/cell_index.hpp"
#include "core/search/neighbour_search.hpp"

namespace kestro::engine {
namespace {

// Builds small sets of data, runs the radius and adaptive searches on them and compares the
// results with slower loops that measure the distance to each datum. A test makes its data, builds
// a cell index over them, which rearranges the coordinate arrays in place, and then creates a
// SearchState sized for the data count and the longest list. That state carries the last list from
// one search to the next, so CHANGED depends on the order of the calls. Positions and brute-force
// results therefore hold only for the arrays as the latest build left them. The adaptive search
// takes no index and works on the arrays alone.
struct Data {
    std::vector<float> X, Y, Z;
    CellBounds bounds;
    std::size_t size() const { return X.size(); }
};

// Sorted by x, then y, as the data input leaves them.
Data makeData(std::vector<std::tuple<float, float, float>> points) {
    // The tuples compare by z last, so data at one location end up in order of z: (1, 1, 5) comes
    // before (1, 1, 6).
    std::sort(points.begin(), points.end());
    Data data;
    // The bounds start inverted so that the first point replaces all four. With no points they
    // stay inverted.
    data.bounds = {1E20f, -1E20f, 1E20f, -1E20f};
    for (const auto& [x, y, z] : points) {
        data.X.push_back(x);
        data.Y.push_back(y);
        data.Z.push_back(z);
        data.bounds.xLow = std::min(data.bounds.xLow, x);
        data.bounds.xHigh = std::max(data.bounds.xHigh, x);
        data.bounds.yLow = std::min(data.bounds.yLow, y);
        data.bounds.yHigh = std::max(data.bounds.yHigh, y);
    }
    return data;
}

Data randomData(std::size_t count, float width, float height, std::uint32_t seed) {
    // A fixed seed repeats the same data on each run, so a failure can be reproduced with the same
    // standard library.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> ux(0.0f, width), uy(0.0f, height), uz(-5.0f, 5.0f);
    std::vector<std::tuple<float, float, float>> points;
    for (std::size_t i = 0; i < count; ++i) points.emplace_back(ux(generator), uy(generator), uz(generator));
    return makeData(points);
}

// Integer lattice: many data at equal distances.
Data latticeData(int columns, int rows) {
    // z is i * rows + j, which is also the datum's position after sorting. With 20 rows, (2, 3)
    // has z = 43 and lands at position 43.
    std::vector<std::tuple<float, float, float>> points;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            points.emplace_back(static_cast<float>(i), static_cast<float>(j), static_cast<float>(i * rows + j));
    return makeData(points);
}

// The run's cell count: 4 cells span about the search diameter, 1 to 500.
std::int32_t runCellCount(float range, float radius) {
    // A range of 1000 with a radius of 40 gives 4000.04 / 80 = 50.0005, so 50 cells of width 20,
    // and four of them span the diameter of 80. The factor 1.00001 keeps a quotient that rounding
    // left just under a whole number from losing a cell. A range of 0 gives 0, which the clamp
    // raises to 1.
    const double cells = std::floor(4.0 * range * 1.00001 / (2.0 * radius));
    return static_cast<std::int32_t>(std::clamp(cells, 1.0, 500.0));
}

// Takes the data by non-const reference because the build moves X, Y and Z into cell order. Look
// up positions and run brute-force searches only after this call.
CellIndex buildIndex(Data& data, float radius) {
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds,
                     runCellCount(data.bounds.xHigh - data.bounds.xLow, radius),
                     runCellCount(data.bounds.yHigh - data.bounds.yLow, radius), index);
    return index;
}

// Every datum within the radius, nearest first, the later position first among
// equal distances, cut to `most`; `total` counts all within the radius.
struct BruteForce {
    std::vector<std::int32_t> nearest;
    std::size_t total = 0;
};
BruteForce bruteForceRadius(const Data& data, float px, float py, float radius, std::int32_t most) {
    std::vector<std::int32_t> inside;
    std::vector<float> squared(data.size());
    // Squared distances are compared, without roots, and the bound is strict: with a radius of 4,
    // a datum exactly 4 away has 16 < 16 and stays out.
    const float r2 = radius * radius;
    for (std::size_t j = 0; j < data.size(); ++j) {
        const float dx = data.X[j] - px;
        const float dy = data.Y[j] - py;
        squared[j] = dx * dx + dy * dy;
        if (squared[j] < r2) inside.push_back(static_cast<std::int32_t>(j));
    }
    std::sort(inside.begin(), inside.end(), [&](std::int32_t a, std::int32_t b) {
        const float da = squared[static_cast<std::size_t>(a)], db = squared[static_cast<std::size_t>(b)];
        // Equal distances need a fixed order, or the cut to `most` could keep different data than
        // the search does. With positions 3 and 8 equally far, 8 comes first and 3 is the one to
        // be dropped.
        return da < db || (da == db && a > b);
    });
    // The total is taken here, before the resize, so it still counts the data that the cut
    // removes.
    BruteForce result{inside, inside.size()};
    if (result.nearest.size() > static_cast<std::size_t>(most)) result.nearest.resize(static_cast<std::size_t>(most));
    return result;
}

// Copies the list out of the state, so that it can be kept and compared after later searches have
// replaced it.
std::vector<std::int32_t> listOf(const SearchState& state) {
    return {state.LIST().begin(), state.LIST().end()};
}
// Drops the order, for comparing neighbourhoods where a search may have kept an older order of the
// same data.
std::set<std::int32_t> setOf(const std::vector<std::int32_t>& points) {
    return {points.begin(), points.end()};
}

// The default shape. Results found with it are compared with plain Euclidean distances.
const SearchShape kCircular{};

// ---------------------------------------------------------------- cell index

TEST(CellIndex, HoldsEveryDatumOnceInItsOwnCell) {
    Data data = randomData(2000, 300.0f, 120.0f, 7);
    // Whole (x, y, z) tuples are compared, so a build that moved one array differently from the
    // others would fail. The multiset also counts repeated tuples, which a set would merge.
    std::multiset<std::tuple<float, float, float>> before;
    for (std::size_t j = 0; j < data.size(); ++j) before.emplace(data.X[j], data.Y[j], data.Z[j]);

    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 37, 11, index);

    std::multiset<std::tuple<float, float, float>> after;
    for (std::size_t j = 0; j < data.size(); ++j) after.emplace(data.X[j], data.Y[j], data.Z[j]);
    EXPECT_EQ(before, after);
    EXPECT_EQ(index.INDEX.front(), 0);
    EXPECT_EQ(index.INDEX.back(), static_cast<std::int32_t>(data.size()));
    // The index is checked backwards: for each position that a cell claims, the cell is worked out
    // again from the coordinates and must be the same one.
    for (std::int32_t ix = 0; ix < index.NCX; ++ix) {
        for (std::int32_t iy = 0; iy < index.NCY; ++iy) {
            ASSERT_LE(index.cellStart(ix, iy), index.cellEnd(ix, iy));
            for (std::int32_t j = index.cellStart(ix, iy); j < index.cellEnd(ix, iy); ++j) {
                const auto p = static_cast<std::size_t>(j);
                const double cx = std::floor((data.X[p] - data.bounds.xLow) / index.DX);
                const double cy = std::floor((data.Y[p] - data.bounds.yLow) / index.DY);
                // A datum on the upper bound can give a quotient equal to the cell count, one past
                // the last cell, so it is held to the last: with 37 strips, 37 becomes 36.
                EXPECT_EQ(std::min<double>(cx, index.NCX - 1), ix) << "datum " << j;
                EXPECT_EQ(std::min<double>(cy, index.NCY - 1), iy) << "datum " << j;
            }
        }
    }
}

TEST(CellIndex, DataOnOneVerticalLineFallInTheFirstStrip) {
    Data data = makeData({{5, 1, 0}, {5, 4, 1}, {5, 2, 2}, {5, 9, 3}});
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 6, 3, index);
    // The x range is 0, and the strip width falls back to 1E-7 so that dividing by it stays
    // defined. All offsets are 0, and 0 / 1E-7 puts the four data in strip 0.
    EXPECT_EQ(index.DX, 1E-7f);
    EXPECT_EQ(index.cellStart(0, 0), 0);
    EXPECT_EQ(index.cellEnd(0, index.NCY - 1), 4);
    // The later strips are empty: they start at 4, just past the last datum, so walking them
    // visits nothing.
    for (std::int32_t ix = 1; ix < index.NCX; ++ix) EXPECT_EQ(index.cellStart(ix, 0), 4);
}

TEST(CellIndex, LimitsCellCountsAndCountsBuilds) {
    Data data = randomData(50, 10.0f, 10.0f, 3);
    CellIndex index;
    // A count of 0 is raised to 1 and 100000 is lowered to the largest side allowed, so callers
    // may pass counts outside the range.
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 0, 100000, index);
    EXPECT_EQ(index.NCX, 1);
    EXPECT_EQ(index.NCY, kMaxCellIndexSide);
    const auto first = index.generation;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 4, 4, index);
    // A build over the same data with an index object already in use must still get a new
    // generation, because positions from before it may no longer fit.
    EXPECT_NE(index.generation, first);
}

// ------------------------------------------------------------- radius search

struct RadiusCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Chooses the data and also how the search points are drawn: on the lattice and its half
    // steps, or anywhere in the field.
    bool lattice;
    std::int32_t MAXPTS;
    float radius;  // 0: the run's default, 8 sqrt(MAXPTS x area / n)
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RadiusCase. Without it a failure would print the case as raw bytes.
void PrintTo(const RadiusCase& c, std::ostream* out) { *out << c.name; }

class RadiusSearchAgainstBruteForce : public ::testing::TestWithParam<RadiusCase> {};

// Also checks CHANGED along the way: set on a new set of data, not on the same
// set in another order, which then keeps the old order.
TEST_P(RadiusSearchAgainstBruteForce, FindsTheSameNeighboursInTheSameOrder) {
    const RadiusCase& c = GetParam();
    Data data = c.lattice ? latticeData(30, 20) : randomData(3000, 1000.0f, 400.0f, 101);
    const float area = (data.bounds.xHigh - data.bounds.xLow) * (data.bounds.yHigh - data.bounds.yLow);
    // For 20 neighbours among 3000 data on about 1000 x 400, the default is 8 * sqrt(20 * 400000 /
    // 3000), about 413.
    const float radius =
        c.radius > 0 ? c.radius
                     : 8.0f * std::sqrt(static_cast<float>(c.MAXPTS) * area / static_cast<float>(data.size()));
    // The index must exist before the first brute-force search, since building it rearranges the
    // data and both sides compare positions.
    const CellIndex index = buildIndex(data, radius);
    // One state serves all 400 points, because CHANGED compares each search with the one before
    // it.
    SearchState state(data.size(), c.MAXPTS);

    std::mt19937 generator(55);
    // The points reach 20 beyond the data on each side, so searches from outside the indexed field
    // are covered too.
    std::uniform_real_distribution<float> ux(data.bounds.xLow - 20.0f, data.bounds.xHigh + 20.0f);
    std::uniform_real_distribution<float> uy(data.bounds.yLow - 20.0f, data.bounds.yHigh + 20.0f);
    std::uniform_int_distribution<int> lx(-2, 31), ly(-2, 21), half(0, 1);
    std::set<std::int32_t> previous;
    // The first search must report a change even when it finds nothing. Without this flag an empty
    // first result would equal the empty `previous` and the test would expect no change.
    bool first = true;
    float lastX = 0, lastY = 0;
    int unchanged = 0;
    for (int point = 0; point < 400; ++point) {
        float px = 0, py = 0;
        if (point % 3 == 2) {  // a small step from the last point: often the same neighbourhood
            px = lastX + 0.01f;
            py = lastY - 0.01f;
        } else if (c.lattice) {  // on lattice points and halfway between them: ties everywhere
            px = static_cast<float>(lx(generator)) + 0.5f * static_cast<float>(half(generator));
            py = static_cast<float>(ly(generator)) + 0.5f * static_cast<float>(half(generator));
        } else {
            px = ux(generator);
            py = uy(generator);
        }
        lastX = px;
        lastY = py;
        const BruteForce expected = bruteForceRadius(data, px, py, radius, c.MAXPTS);
        const auto found = SEARCH_RADIUS(data.X, data.Y, px, py, index, radius, kCircular, false, state);
        ASSERT_FALSE(found.EXACT);
        // Both counts are capped at MAXPTS before they are compared: above the cap it matters only
        // that NUM is at least MAXPTS, not by how much.
        ASSERT_EQ(std::min(found.NUM, c.MAXPTS),
                  static_cast<std::int32_t>(std::min<std::size_t>(expected.total, c.MAXPTS)))
            << "point " << px << ", " << py;
        const std::set<std::int32_t> expectedSet = setOf(expected.nearest);
        EXPECT_EQ(found.CHANGED, first || expectedSet != previous) << "point " << px << ", " << py;
        // The order is checked only after a change. Otherwise the list keeps the order of an
        // earlier point, which may differ from nearest first at this one, so only its members are
        // compared.
        if (found.CHANGED) {
            EXPECT_EQ(listOf(state), expected.nearest) << "point " << px << ", " << py;
        } else {
            ++unchanged;
            EXPECT_EQ(setOf(listOf(state)), expectedSet);
        }
        previous = expectedSet;
        first = false;
    }
    EXPECT_GT(unchanged, 0);  // the unchanged path was exercised
}

// In latticeTiesCutByTheList, a point on an inner lattice node has 1 datum at distance 0, then 4
// at 1, 4 at the root of 2 and 4 at 2. That makes 13, so a list of 12 cuts through the last ring
// and drops its lowest position. With a radius of 50 all 600 lattice data are inside and 40 are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadiusSearchAgainstBruteForce,
    ::testing::Values(RadiusCase{"randomDefaultRadius", false, 20, 0.0f},
                      RadiusCase{"randomSmallRadius", false, 30, 25.0f},
                      RadiusCase{"randomOneNeighbour", false, 1, 40.0f},
                      RadiusCase{"randomMaxpts501", false, 501, 60.0f},
                      RadiusCase{"randomRadiusOverTheWholeField", false, 30, 1500.0f},
                      RadiusCase{"randomFewOfManyWithinTheRadius", false, 5, 300.0f},
                      RadiusCase{"latticeTiesCutByTheList", true, 12, 2.6f},
                      RadiusCase{"latticeRadiusOverTheWholeField", true, 40, 50.0f},
                      RadiusCase{"latticeOneNeighbour", true, 1, 1.2f},
                      RadiusCase{"latticeMaxpts501", true, 501, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Three data around the origin: the list's order and CHANGED by hand.
class RadiusSearchState : public ::testing::Test {
protected:
    // After sorting: 0 = (-1, 0), 1 = (0, 2), 2 = (1, 0).
    Data data = makeData({{1, 0, 30}, {-1, 0, 10}, {0, 2, 20}});
    CellIndex index;
    // Room for three data and a list of three, so no neighbour is ever cut and a change can come
    // only from the radius or a rebuild.
    SearchState state{3, 3};
    // One cell: the run's count for a radius of 5 over a range of 2.
    void SetUp() override { BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index); }
    RadiusSearchResult search(float px, float py, bool punctual = false) {
        return SEARCH_RADIUS(data.X, data.Y, px, py, index, 5.0f, kCircular, punctual, state);
    }
    // Finds a datum by its exact coordinates, so that the tests don't depend on where the build
    // left it. Returns -1 when no datum matches.
    std::int32_t position(float x, float y) const {
        for (std::size_t j = 0; j < data.size(); ++j)
            if (data.X[j] == x && data.Y[j] == y) return static_cast<std::int32_t>(j);
        return -1;
    }
};

TEST_F(RadiusSearchState, SameDataInAnotherOrderKeepTheOldOrder) {
    const std::int32_t left = position(-1, 0), top = position(0, 2), right = position(1, 0);
    auto found = search(-0.5f, 0);
    EXPECT_TRUE(found.CHANGED);  // the first search after the build
    EXPECT_EQ(found.NUM, 3);
    // The squared distances from (-0.5, 0) are 0.25, 2.25 and 4.25.
    EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{left, right, top}));

    found = search(0.5f, 0);  // now nearest to the right-hand datum
    EXPECT_FALSE(found.CHANGED);
    // Nearest first would now be right, left, top. The members are the same, so the list is left
    // as it was and stays in step with anything computed from it in that order.
    EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{left, right, top}));

    found = search(0, -3.5f);  // (0, 2) leaves the radius
    EXPECT_TRUE(found.CHANGED);
    EXPECT_EQ(setOf(listOf(state)), (std::set<std::int32_t>{left, right}));
}

TEST_F(RadiusSearchState, FirstSearchAfterARebuildReportsAChange) {
    search(0, 0);
    EXPECT_FALSE(search(0, 0).CHANGED);
    // The coordinates are the same, but a build may move data, so equal positions no longer prove
    // an equal neighbourhood and the next search has to report a change.
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    EXPECT_TRUE(search(0, 0).CHANGED);
    EXPECT_FALSE(search(0, 0).CHANGED);
}

TEST_F(RadiusSearchState, EmptyNeighbourhoodAfterAFullOneIsAChange) {
    search(0, 0);
    const auto found = search(100, 100);
    EXPECT_TRUE(found.CHANGED);
    EXPECT_EQ(found.NUM, 0);
    // An empty result of the radius search clears the list, unlike a failed adaptive search, which
    // leaves it alone.
    EXPECT_TRUE(state.LIST().empty());
}

// The x range is 2, so a point within a squared distance of 2E-7 lies on the datum.
TEST_F(RadiusSearchState, ExactHitWithinTheTolerance) {
    const std::int32_t right = position(1, 0);
    struct Case {
        float dx;
        bool exact;
    };
    // The squared offsets are 0, 9E-8 and 3.6E-7, so the first two fall within 2E-7 and the last
    // does not.
    for (const Case& c : {Case{0.0f, true}, Case{3E-4f, true}, Case{6E-4f, false}}) {
        const auto found = search(1.0f + c.dx, 0, true);
        EXPECT_EQ(found.EXACT, c.exact) << c.dx;
        if (c.exact) {
            EXPECT_EQ(found.exactPoint, right);
        }
    }
    // Block kriging: the same point is an ordinary neighbour, first in the list.
    const auto found = search(1.0f, 0, false);
    EXPECT_FALSE(found.EXACT);
    EXPECT_EQ(state.LIST().front(), right);
}

// Two data within the hit tolerance of the point: the one first in position
// order is the hit, wherever the search meets it.
TEST(RadiusSearchExactHit, TakesTheDatumFirstInPositionOrder) {
    // x range 2: a squared distance up to 2E-7 is a hit.
    Data data = makeData({{-1, 0, 0}, {1, 0, 1}, {1.0002f, 0, 2}, {1, 0.0003f, 3}});
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    SearchState state(data.size(), 4);
    // The hit need not be the nearest datum. At (1.0002, 0.0001) the datum (1.0002, 0) has a
    // squared distance of 1E-8 and (1, 0) one of 5E-8. Both are within the tolerance, and (1, 0)
    // wins because it comes earlier.
    for (const auto& [px, py] : {std::pair{1.0001f, 0.0f}, std::pair{1.0002f, 0.0001f}, std::pair{1.0f, 0.0002f}}) {
        const auto found = SEARCH_RADIUS(data.X, data.Y, px, py, index, 5.0f, kCircular, true, state);
        ASSERT_TRUE(found.EXACT) << px << ", " << py;
        // Worked out from the arrays after the build, so the expected position follows whatever
        // order the build left.
        std::int32_t first = -1;
        for (std::size_t j = 0; j < data.size() && first < 0; ++j) {
            const float dx = data.X[j] - px, dy = data.Y[j] - py;
            if (dx * dx + dy * dy <= 2E-7f) first = static_cast<std::int32_t>(j);
        }
        EXPECT_EQ(found.exactPoint, first) << px << ", " << py;
    }
}

// An exact hit must leave the list that the stored inverse belongs to. Data:
// a = (0.5, 1), b = (0, 0), c = (1, 0), e = (0.5, -1); three neighbours at most.
TEST(RadiusSearchExactHit, LeavesTheListOfTheStoredInverse) {
    Data data = makeData({{0.5f, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0.5f, -1, 0}});
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    SearchState state(data.size(), 3);
    // The squared radius is 2.25. From (0.5, 0.6) the squared distances are 0.16 to a, 0.61 to b
    // and c, and 2.56 to e, so e stays out. From (0.5, -0.6), a and e change places.
    const float radius = 1.5f;
    auto search = [&](float px, float py) {
        return SEARCH_RADIUS(data.X, data.Y, px, py, index, radius, kCircular, true, state);
    };
    const std::int32_t e = 1;  // (0.5, -1) sorts before (0.5, 1)
    // The position of e is written as a constant, so this stops the test if the sorting or the
    // build ever puts another datum there.
    ASSERT_EQ(data.Y[static_cast<std::size_t>(e)], -1.0f);

    // Near a: the neighbourhood {a, b, c} is kriged and its inverse stored.
    ASSERT_TRUE(search(0.5f, 0.6f).CHANGED);
    const std::vector<std::int32_t> kriged = listOf(state);
    ASSERT_EQ(kriged.size(), 3u);

    const auto hit = search(0.5f, -1.0f);  // on e
    ASSERT_TRUE(hit.EXACT);
    EXPECT_EQ(hit.exactPoint, e);
    // The hit must not touch the list, neither clearing it nor putting e into it.
    EXPECT_EQ(listOf(state), kriged);

    // Near e: {e, b, c} is not the kriged neighbourhood, whatever the hit did.
    const auto next = search(0.5f, -0.6f);
    EXPECT_TRUE(next.CHANGED);
    EXPECT_TRUE(setOf(listOf(state)).count(e));

    // And the kriged neighbourhood again after a hit is recognised as unchanged.
    search(0.5f, 0.6f);
    ASSERT_TRUE(search(0.5f, -1.0f).EXACT);
    EXPECT_FALSE(search(0.5f, 0.6f).CHANGED);
}

TEST(RadiusSearchShape, DirectionalDistancesOrderTheNeighbours) {
    // Across PHI the distance is halved, along it doubled (PCOS/PSIN = 4).
    Data data = makeData({{1, 0, 0}, {0, 1.5f, 0}});  // 0 = (0, 1.5), 1 = (1, 0)
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    // Both formulas give the same stretch along the axes, so one expected order serves for both
    // values of geos.
    for (const bool geos : {false, true}) {
        const SearchShape shape{false, geos, 0.0f, 1.0f, 4.0f, 1};
        SearchState state(data.size(), 2);
        SEARCH_RADIUS(data.X, data.Y, 0, 0, index, 2.5f, shape, false, state);
        // (0, 1.5) counts as 0.75 and (1, 0) as 2, so the datum that is farther by plain distance
        // comes first. The radius of 1.5 below then leaves (1, 0) out, although its plain distance
        // is 1.
        EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{0, 1})) << geos;
        SEARCH_RADIUS(data.X, data.Y, 0, 0, index, 1.5f, shape, false, state);
        EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{0})) << geos;
    }
}

TEST(DirectionalDistance, StretchesByDirection) {
    const float q = 2.0f;  // sqrt(PCOS/PSIN)
    struct Case {
        float dx, dy;
        bool geos;
        float factor;
    };
    // On a diagonal the squares of both direction cosines are 0.5. With q = 2 the geos factor is
    // sqrt(2 + 0.125), about 1.458, and the other is 1 + 0.25 = 1.25, so the diagonal cases tell
    // the two formulas apart.
    const float diagonalGeos = std::sqrt(q * q * 0.5f + 0.5f / (q * q));
    const float diagonalPlain = q * 0.5f + 0.5f / q;
    for (const Case& c : {Case{3, 0, true, q}, Case{3, 0, false, q}, Case{0, 3, true, 1 / q},
                          Case{0, 3, false, 1 / q}, Case{2, 2, true, diagonalGeos},
                          Case{-2, 2, false, diagonalPlain}}) {
        const SearchShape shape{false, c.geos, 0.0f, 1.0f, 4.0f, 1};
        const float d = std::hypot(c.dx, c.dy);
        EXPECT_NEAR(directionalDistance(d, c.dx, c.dy, 1E-7f, shape), d * c.factor, 1E-5f)
            << c.dx << "," << c.dy << " geos " << c.geos;
    }
    const SearchShape shape{false, true, 0.0f, 1.0f, 4.0f, 1};
    // With distance, offsets and floor all 0 the direction is undefined, and the result must be 0
    // rather than NaN. The next line has a floor of 0 with a real distance: 3 across PHI is halved
    // to 1.5.
    EXPECT_EQ(directionalDistance(0.0f, 0.0f, 0.0f, 0.0f, shape), 0.0f);
    EXPECT_NEAR(directionalDistance(3.0f, 0.0f, -3.0f, 0.0f, shape), 1.5f, 1E-5f);
}

// ----------------------------------------------------------- adaptive search

// The adaptive search's radius found without restarts: count the data within
// each trial radius and shrink, grow or stop.
std::vector<std::int32_t> bruteForceAdaptive(const Data& data, float px, float py, std::int32_t MINPTS,
                                             std::int32_t MAXPTS) {
    std::vector<float> distance(data.size());
    float sum = 0;
    for (std::size_t j = 0; j < data.size(); ++j) {
        const float dx = data.X[j] - px, dy = data.Y[j] - py;
        distance[j] = std::sqrt(dx * dx + dy * dy);
        sum += distance[j];
    }
    // The first trial radius is the mean distance from the point to all data.
    float radius = sum / static_cast<float>(data.size());
    for (int growths = 0;;) {
        std::vector<std::int32_t> inside;
        // The radius itself is included here, unlike in the radius search, and data nearer than
        // 1E-4 are left out. The result is in position order, not nearest first.
        for (std::size_t j = 0; j < data.size(); ++j)
            if (distance[j] <= radius && distance[j] >= 1E-4f) inside.push_back(static_cast<std::int32_t>(j));
        if (inside.size() > static_cast<std::size_t>(MAXPTS)) {
            radius *= 0.75f;
        } else if (inside.size() >= static_cast<std::size_t>(MINPTS)) {
            return inside;
        } else {
            radius *= 2.0f;
            // Shrinking by 0.75 and doubling can jump back and forth over the allowed counts
            // forever, so the 201st doubling gives up. The empty result stands for failure.
            if (++growths > 200) return {};
        }
    }
}

TEST(AdaptiveSearch, AgreesWithTheTrialRadii) {
    Data data = randomData(1500, 500.0f, 300.0f, 77);
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> ux(-100.0f, 600.0f), uy(-100.0f, 400.0f);
    struct Limits {
        std::int32_t MINPTS, MAXPTS;
    };
    int successes = 0, failures = 0;
    // Limits of 10 and 10 allow a single count, which the trial radii can miss; the wider limits
    // mostly give them room to succeed.
    for (const Limits limits : {Limits{4, 10}, Limits{10, 10}, Limits{1, 50}, Limits{30, 501}}) {
        SearchState state(data.size(), limits.MAXPTS);
        std::vector<std::int32_t> lastFound;
        for (int point = 0; point < 40; ++point) {
            const float px = ux(generator), py = uy(generator);
            const std::vector<std::int32_t> expected = bruteForceAdaptive(data, px, py, limits.MINPTS, limits.MAXPTS);
            const std::vector<std::int32_t> before = listOf(state);
            const auto found = SEARCH_ADAPTIVE(data.X, data.Y, px, py, limits.MINPTS, kCircular, state);
            ASSERT_EQ(found.NUM, static_cast<std::int32_t>(expected.size()));
            if (expected.empty()) {  // no trial radius held MINPTS to MAXPTS data
                ++failures;
                EXPECT_FALSE(found.CHANGED);
                // A failed search reports no neighbours but keeps the earlier list, so NUM, not
                // the list, tells whether the search worked.
                EXPECT_EQ(listOf(state), before);
                continue;
            }
            ++successes;
            EXPECT_EQ(listOf(state), expected) << "point " << px << ", " << py;
            // lastFound moves on only after a success, so a change is judged against the last list
            // found, however many failures came between. It starts empty, which makes the first
            // success a change.
            EXPECT_EQ(found.CHANGED, expected != lastFound);
            lastFound = expected;
            EXPECT_FALSE(SEARCH_ADAPTIVE(data.X, data.Y, px, py, limits.MINPTS, kCircular, state).CHANGED);
        }
    }
    EXPECT_GT(successes, 0);
    EXPECT_GT(failures, 0);  // MINPTS = MAXPTS: a radius can step over the one allowed count
}

TEST(AdaptiveSearch, FailureLeavesTheListAndTheMemory) {
    Data data = latticeData(10, 10);
    SearchState state(data.size(), 8);
    const auto found = SEARCH_ADAPTIVE(data.X, data.Y, 4.3f, 4.6f, 3, kCircular, state);
    ASSERT_GT(found.NUM, 0);
    EXPECT_TRUE(found.CHANGED);
    const std::vector<std::int32_t> kept = listOf(state);

    // More neighbours wanted than allowed: fails after its doublings.
    const auto failed = SEARCH_ADAPTIVE(data.X, data.Y, 7.0f, 2.0f, 9, kCircular, state);
    EXPECT_EQ(failed.NUM, 0);
    EXPECT_EQ(listOf(state), kept);

    // Going back to the first point finds the remembered neighbourhood, which shows that the
    // failed search did not overwrite it.
    EXPECT_FALSE(SEARCH_ADAPTIVE(data.X, data.Y, 4.3f, 4.6f, 3, kCircular, state).CHANGED);
}

TEST(AdaptiveSearch, LeavesOutADatumOnThePoint) {
    Data data = latticeData(5, 5);
    SearchState state(data.size(), 30);
    // The mean distance from (2, 2) is about 1.87, which holds 8 data. Doubled to about 3.75 it
    // holds the other 24, just enough for MINPTS; counting the datum under the point would give
    // 25.
    const auto found = SEARCH_ADAPTIVE(data.X, data.Y, 2.0f, 2.0f, 24, kCircular, state);
    ASSERT_EQ(found.NUM, 24);
    for (const std::int32_t j : state.LIST())
        EXPECT_FALSE(data.X[static_cast<std::size_t>(j)] == 2.0f && data.Y[static_cast<std::size_t>(j)] == 2.0f);
}

TEST(AdaptiveSearch, DirectionalOnlyForModelNine) {
    Data data = makeData({{1, 0, 0}, {0, 1.5f, 0}});  // 0 = (0, 1.5), 1 = (1, 0)
    for (const std::int32_t model : {1, 9}) {
        // The last field is the model. The radius search stretches distances with model 1 as well,
        // as tested above; the adaptive search does so only with 9.
        const SearchShape shape{false, true, 0.0f, 1.0f, 4.0f, model};
        SearchState state(data.size(), 1);
        // Mean plain distance 1.25: (1, 0) is within it plainly, (0, 1.5) directionally.
        ASSERT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, 0, 0, 1, shape, state).NUM, 1);
        EXPECT_EQ(state.LIST().front(), model == 9 ? 0 : 1) << "model " << model;
    }
}

// ------------------------------------------------------------ degenerate data

TEST(DegenerateData, OneVerticalLine) {
    std::vector<std::tuple<float, float, float>> points;
    for (int i = 0; i < 40; ++i) points.emplace_back(3.0f, static_cast<float>(i) * 0.5f, 0.0f);
    Data data = makeData(points);
    CellIndex index;
    // The y count is floor(4 * 19.5 * 1.00001 / 4) = 19. The x range is 0, so one strip is enough.
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, runCellCount(19.5f, 2.0f), index);
    SearchState state(data.size(), 6);
    // The points lie below, within and above the line. The last is 5.5 beyond the top datum at
    // 19.5, out of reach of the radius of 2, so both sides must be empty there.
    for (const float py : {-1.0f, 0.2f, 7.3f, 19.6f, 25.0f}) {
        const auto found = SEARCH_RADIUS(data.X, data.Y, 3.4f, py, index, 2.0f, kCircular, true, state);
        EXPECT_FALSE(found.EXACT);
        EXPECT_EQ(setOf(listOf(state)), setOf(bruteForceRadius(data, 3.4f, py, 2.0f, 6).nearest)) << py;
    }
    // The x range is 0, so only a point exactly on a datum is a hit.
    EXPECT_TRUE(SEARCH_RADIUS(data.X, data.Y, 3.0f, 7.5f, index, 2.0f, kCircular, true, state).EXACT);
    // An offset of 1E-4 is no hit here, while 3E-4 was one with an x range of 2: the tolerance
    // grows with the x range.
    EXPECT_FALSE(SEARCH_RADIUS(data.X, data.Y, 3.0f, 7.5001f, index, 2.0f, kCircular, true, state).EXACT);
    // A directional search on the line: a zero floor must not lose the datum under the point.
    const SearchShape shape{false, true, 0.5f, 1.0f, 4.0f, 9};
    EXPECT_TRUE(SEARCH_RADIUS(data.X, data.Y, 3.0f, 7.5f, index, 2.0f, shape, true, state).EXACT);
}

TEST(DegenerateData, OnePoint) {
    Data data = makeData({{2, 3, 7}});
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    SearchState state(data.size(), 2);  // adjusted MAXPTS: the count plus 1
    auto found = SEARCH_RADIUS(data.X, data.Y, 2.5f, 3.0f, index, 1.0f, kCircular, true, state);
    EXPECT_EQ(found.NUM, 1);
    EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{0}));
    found = SEARCH_RADIUS(data.X, data.Y, 2.0f, 3.0f, index, 1.0f, kCircular, true, state);
    EXPECT_TRUE(found.EXACT);
    // With one datum the mean distance is the datum's own, 0.5, and it is found only because the
    // radius itself is included.
    EXPECT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, 2.5f, 3.0f, 1, kCircular, state).NUM, 1);
    // On the datum the mean distance is 0 and doubling it gives 0 again, so the search has to fail
    // by its limit instead of looping forever.
    EXPECT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, 2.0f, 3.0f, 1, kCircular, state).NUM, 0);
}

TEST(DegenerateData, DuplicateLocations) {
    Data data = makeData({{1, 1, 5}, {1, 1, 6}, {4, 4, 0}});
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    SearchState state(data.size(), 4);
    auto found = SEARCH_RADIUS(data.X, data.Y, 1.5f, 1.0f, index, 10.0f, kCircular, false, state);
    EXPECT_EQ(found.NUM, 3);
    EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{1, 0, 2}));  // the later duplicate first
    found = SEARCH_RADIUS(data.X, data.Y, 1.0f, 1.0f, index, 10.0f, kCircular, true, state);
    EXPECT_TRUE(found.EXACT);
    EXPECT_EQ(found.exactPoint, 0);  // the first met
    // The distances are 0, 0 and about 4.24, with a mean of 1.41. Two doublings reach 5.66 and
    // take in (4, 4); both duplicates lie on the point and are left out.
    EXPECT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, 1.0f, 1.0f, 1, kCircular, state).NUM, 1);
    EXPECT_EQ(listOf(state), (std::vector<std::int32_t>{2}));
}

TEST(DegenerateData, PointsFarAwayOrNotANumberFindNothing) {
    Data data = randomData(100, 10.0f, 10.0f, 5);
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 3, 3, index);
    SearchState state(data.size(), 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // NaN makes each distance comparison false, and squaring the largest float overflows to
    // infinity. The point at 2E10 is different: a radius of 1E12 would reach the data, yet it too
    // must find nothing.
    for (const auto& [px, py] : {std::pair{nan, 1.0f}, std::pair{1.0f, nan}, std::pair{huge, -huge},
                                 std::pair{2E10f, 5.0f}}) {
        EXPECT_EQ(SEARCH_RADIUS(data.X, data.Y, px, py, index, 1E12f, kCircular, true, state).NUM, 0);
        EXPECT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, px, py, 3, kCircular, state).NUM, 0);
    }
}

// 500 records with MAXPTS 500 make MAXPTS 501: the list holds every datum.
TEST(AdjustedMaxpts, ListHoldsEveryDatum) {
    Data data = randomData(500, 50.0f, 50.0f, 21);
    CellIndex index;
    BUILD_CELL_INDEX(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    SearchState state(data.size(), 501);
    // No datum in the 50 x 50 field is farther than about 35.4 from its centre, so a radius of 100
    // takes in all 500.
    const auto found = SEARCH_RADIUS(data.X, data.Y, 25.0f, 25.0f, index, 100.0f, kCircular, true, state);
    EXPECT_EQ(found.NUM, 500);
    EXPECT_EQ(listOf(state), bruteForceRadius(data, 25.0f, 25.0f, 100.0f, 501).nearest);
    EXPECT_EQ(SEARCH_ADAPTIVE(data.X, data.Y, 25.0f, 25.0f, 500, kCircular, state).NUM, 500);
}

// -------------------------------------------------------------- allocations

TEST(SearchState, SearchesAllocateNothing) {
    Data data = randomData(2000, 100.0f, 100.0f, 13);
    const CellIndex index = buildIndex(data, 8.0f);
    SearchState state(data.size(), 501);
    // The index and the state already exist here, so the memory they allocate is not counted, only
    // what the searches request.
    test::g_allocations = 0;
    test::g_countAllocations = true;
    for (int point = 0; point < 50; ++point) {
        const float p = static_cast<float>(point) * 2.0f;
        // The radius must go with the 8 the index was built for. The points walk one diagonal here
        // and the other in the adaptive search, so the neighbourhoods keep changing and the lists
        // are rewritten.
        SEARCH_RADIUS(data.X, data.Y, p, 100.0f - p, index, 8.0f, kCircular, true, state);
        SEARCH_ADAPTIVE(data.X, data.Y, p, p, 20, kCircular, state);
    }
    // Counting stops before the check, so that nothing GoogleTest allocates can add to the total.
    test::g_countAllocations = false;
    EXPECT_EQ(test::g_allocations, 0u);
}

}  // namespace
}  // namespace kestro::engine
