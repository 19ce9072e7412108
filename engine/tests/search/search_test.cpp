// The cell index and the neighbourhood searches, checked against brute-force
// searches over all data; whether a neighbourhood changed, as the kriging
// passes settle it from the searches.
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
#include <utility>
#include <vector>

#include "engine/core/search/cell_index.hpp"
#include "engine/core/search/neighbour_search.hpp"
#include "engine/testing/allocation_counter.hpp"
#include "engine/testing/pass_searches.hpp"

namespace kestro::engine {
namespace {

struct Data {
    std::vector<float> X, Y, Z;
    CellBounds bounds;
    std::size_t size() const { return X.size(); }
};

// Sorted by x, then y, as the data input leaves them.
Data makeData(std::vector<std::tuple<float, float, float>> points) {
    std::sort(points.begin(), points.end());
    Data data;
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
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> ux(0.0f, width), uy(0.0f, height), uz(-5.0f, 5.0f);
    std::vector<std::tuple<float, float, float>> points;
    for (std::size_t i = 0; i < count; ++i) points.emplace_back(ux(generator), uy(generator), uz(generator));
    return makeData(points);
}

// Integer lattice: many data at equal distances.
Data latticeData(int columns, int rows) {
    std::vector<std::tuple<float, float, float>> points;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            points.emplace_back(static_cast<float>(i), static_cast<float>(j), static_cast<float>(i * rows + j));
    return makeData(points);
}

// The run's cell count: 4 cells span about the search diameter, 1 to 500.
std::int32_t runCellCount(float range, float radius) {
    const double cells = std::floor(4.0 * range * 1.00001 / (2.0 * radius));
    return static_cast<std::int32_t>(std::clamp(cells, 1.0, 500.0));
}

CellIndex buildIndex(Data& data, float radius) {
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds,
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
    const float r2 = radius * radius;
    for (std::size_t j = 0; j < data.size(); ++j) {
        const float dx = data.X[j] - px;
        const float dy = data.Y[j] - py;
        squared[j] = dx * dx + dy * dy;
        if (squared[j] < r2) inside.push_back(static_cast<std::int32_t>(j));
    }
    std::sort(inside.begin(), inside.end(), [&](std::int32_t a, std::int32_t b) {
        const float da = squared[static_cast<std::size_t>(a)], db = squared[static_cast<std::size_t>(b)];
        return da < db || (da == db && a > b);
    });
    BruteForce result{inside, inside.size()};
    if (result.nearest.size() > static_cast<std::size_t>(most)) result.nearest.resize(static_cast<std::size_t>(most));
    return result;
}

using testing::PassSearches;
using testing::Settled;

// A radius search into a list of `capacity` entries.
struct Nearest {
    NearestFound found;
    std::vector<std::int32_t> points;  // the list, found.count long
};
Nearest nearest(const Data& data, float px, float py, const CellIndex& index, float radius,
                std::int32_t capacity, bool punctual, const SearchShape& shape) {
    std::vector<std::int32_t> points(static_cast<std::size_t>(capacity));
    std::vector<float> distances(points.size());
    const NearestFound found =
        findNearest(data.X, data.Y, px, py, index, radius, shape, punctual, points, distances);
    points.resize(static_cast<std::size_t>(found.count));
    return {found, points};
}

// The adaptive search into a list of MAXPTS entries: its data, or none with kNoNeighbourhood.
struct Adaptive {
    std::int32_t count = 0;
    std::vector<std::int32_t> points;
};
Adaptive adaptive(const Data& data, float px, float py, std::int32_t MINPTS, std::int32_t MAXPTS,
                  const SearchShape& shape) {
    std::vector<std::int32_t> scan(static_cast<std::size_t>(MAXPTS));
    const std::int32_t count = adaptiveNeighbours(data.X, data.Y, px, py, MINPTS, shape, scan);
    scan.resize(static_cast<std::size_t>(std::max(count, 0)));
    return {count, scan};
}

std::set<std::int32_t> setOf(const std::vector<std::int32_t>& points) {
    return {points.begin(), points.end()};
}

const SearchShape kCircular{};

// ---------------------------------------------------------------- cell index

TEST(CellIndex, HoldsEveryDatumOnceInItsOwnCell) {
    Data data = randomData(2000, 300.0f, 120.0f, 7);
    std::multiset<std::tuple<float, float, float>> before;
    for (std::size_t j = 0; j < data.size(); ++j) before.emplace(data.X[j], data.Y[j], data.Z[j]);

    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 37, 11, index);

    std::multiset<std::tuple<float, float, float>> after;
    for (std::size_t j = 0; j < data.size(); ++j) after.emplace(data.X[j], data.Y[j], data.Z[j]);
    EXPECT_EQ(before, after);
    EXPECT_EQ(index.INDEX.front(), 0);
    EXPECT_EQ(index.INDEX.back(), static_cast<std::int32_t>(data.size()));
    for (std::int32_t ix = 0; ix < index.NCX; ++ix) {
        for (std::int32_t iy = 0; iy < index.NCY; ++iy) {
            ASSERT_LE(index.cellStart(ix, iy), index.cellEnd(ix, iy));
            for (std::int32_t j = index.cellStart(ix, iy); j < index.cellEnd(ix, iy); ++j) {
                const auto p = static_cast<std::size_t>(j);
                const double cx = std::floor((data.X[p] - data.bounds.xLow) / index.DX);
                const double cy = std::floor((data.Y[p] - data.bounds.yLow) / index.DY);
                EXPECT_EQ(std::min<double>(cx, index.NCX - 1), ix) << "datum " << j;
                EXPECT_EQ(std::min<double>(cy, index.NCY - 1), iy) << "datum " << j;
            }
        }
    }
}

TEST(CellIndex, CoordinatesIn64BitsMoveWithTheirPoints) {
    Data data = randomData(500, 300.0f, 120.0f, 11);
    std::vector<double> X64, Y64;
    for (std::size_t j = 0; j < data.size(); ++j) {
        X64.push_back(data.X[j] + 1E-6 * static_cast<double>(data.Z[j]));
        Y64.push_back(data.Y[j] - 1E-6 * static_cast<double>(data.Z[j]));
    }
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 17, 9, index, X64, Y64);
    for (std::size_t j = 0; j < data.size(); ++j) {
        EXPECT_EQ(X64[j], data.X[j] + 1E-6 * static_cast<double>(data.Z[j])) << j;
        EXPECT_EQ(Y64[j], data.Y[j] - 1E-6 * static_cast<double>(data.Z[j])) << j;
    }
}

TEST(CellIndex, DataOnOneVerticalLineFallInTheFirstStrip) {
    Data data = makeData({{5, 1, 0}, {5, 4, 1}, {5, 2, 2}, {5, 9, 3}});
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 6, 3, index);
    EXPECT_EQ(index.DX, 1E-7f);
    EXPECT_EQ(index.cellStart(0, 0), 0);
    EXPECT_EQ(index.cellEnd(0, index.NCY - 1), 4);
    for (std::int32_t ix = 1; ix < index.NCX; ++ix) EXPECT_EQ(index.cellStart(ix, 0), 4);
}

TEST(CellIndex, LimitsCellCountsAndCountsBuilds) {
    Data data = randomData(50, 10.0f, 10.0f, 3);
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 0, 100000, index);
    EXPECT_EQ(index.NCX, 1);
    EXPECT_EQ(index.NCY, kMaxCellIndexSide);
    const auto first = index.generation;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 4, 4, index);
    EXPECT_NE(index.generation, first);
}

// ------------------------------------------------------------- radius search

struct RadiusCase {
    const char* name;
    bool lattice;
    std::int32_t MAXPTS;
    float radius;  // 0: the run's default, 8 sqrt(MAXPTS x area / n)
};
void PrintTo(const RadiusCase& c, std::ostream* out) { *out << c.name; }

class RadiusSearchAgainstBruteForce : public ::testing::TestWithParam<RadiusCase> {};

// Searched and settled as a pass does, in batches of 7: also checks that a
// new set of data is a change and the same set in another order is not, and
// keeps the order of the neighbourhood's first search.
TEST_P(RadiusSearchAgainstBruteForce, FindsTheSameNeighboursInTheSameOrder) {
    const RadiusCase& c = GetParam();
    Data data = c.lattice ? latticeData(30, 20) : randomData(3000, 1000.0f, 400.0f, 101);
    const float area = (data.bounds.xHigh - data.bounds.xLow) * (data.bounds.yHigh - data.bounds.yLow);
    const float radius =
        c.radius > 0 ? c.radius
                     : 8.0f * std::sqrt(static_cast<float>(c.MAXPTS) * area / static_cast<float>(data.size()));
    const CellIndex index = buildIndex(data, radius);

    std::mt19937 generator(55);
    std::uniform_real_distribution<float> ux(data.bounds.xLow - 20.0f, data.bounds.xHigh + 20.0f);
    std::uniform_real_distribution<float> uy(data.bounds.yLow - 20.0f, data.bounds.yHigh + 20.0f);
    std::uniform_int_distribution<int> lx(-2, 31), ly(-2, 21), half(0, 1);
    std::vector<std::pair<float, float>> points;
    float lastX = 0, lastY = 0;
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
        points.emplace_back(px, py);
    }
    PassSearches pass(PassSearch::radius, c.MAXPTS, 7);
    const std::vector<Settled> settled = pass.run(
        points.size(),
        [&](std::size_t i) {
            pass.radius(data.X, data.Y, points[i].first, points[i].second, index, radius, kCircular, false);
        },
        index.generation);
    ASSERT_EQ(settled.size(), points.size());

    std::set<std::int32_t> previous;
    std::vector<std::int32_t> chainList;
    int unchanged = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [px, py] = points[i];
        const Settled& found = settled[i];
        const BruteForce expected = bruteForceRadius(data, px, py, radius, c.MAXPTS);
        ASSERT_FALSE(found.EXACT);
        ASSERT_EQ(std::min(found.NUM, c.MAXPTS),
                  static_cast<std::int32_t>(std::min<std::size_t>(expected.total, c.MAXPTS)))
            << "point " << px << ", " << py;
        EXPECT_EQ(found.list, expected.nearest) << "point " << px << ", " << py;
        const std::set<std::int32_t> expectedSet = setOf(expected.nearest);
        EXPECT_EQ(found.changed, i == 0 || expectedSet != previous) << "point " << px << ", " << py;
        if (found.changed) {
            EXPECT_EQ(found.chainList, expected.nearest) << "point " << px << ", " << py;
        } else {
            ++unchanged;
            EXPECT_EQ(found.chainList, chainList) << "point " << px << ", " << py;
        }
        previous = expectedSet;
        chainList = found.chainList;
    }
    EXPECT_GT(unchanged, 0);  // the unchanged path was exercised
}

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

// Batch sizes for the settling checks: with 1 every comparison goes through
// the list carried from batch to batch.
constexpr std::size_t kBatchSizes[] = {1, 2, 8};

// Three data around the origin: the lists' order and the changes by hand.
class RadiusNeighbourhoods : public ::testing::Test {
protected:
    // After sorting: 0 = (-1, 0), 1 = (0, 2), 2 = (1, 0).
    Data data = makeData({{1, 0, 30}, {-1, 0, 10}, {0, 2, 20}});
    CellIndex index;
    // One cell: the run's count for a radius of 5 over a range of 2.
    void SetUp() override { buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index); }
    Nearest search(float px, float py, bool punctual) {
        return nearest(data, px, py, index, 5.0f, 3, punctual, kCircular);
    }
    // The points as a pass without exact hits searches and settles them.
    std::vector<Settled> pass(const std::vector<std::pair<float, float>>& points, std::size_t batch) {
        PassSearches searches(PassSearch::radius, 3, batch);
        return searches.run(
            points.size(),
            [&](std::size_t i) {
                searches.radius(data.X, data.Y, points[i].first, points[i].second, index, 5.0f, kCircular,
                                false);
            },
            index.generation);
    }
    std::int32_t position(float x, float y) const {
        for (std::size_t j = 0; j < data.size(); ++j)
            if (data.X[j] == x && data.Y[j] == y) return static_cast<std::int32_t>(j);
        return -1;
    }
};

TEST_F(RadiusNeighbourhoods, SameDataInAnotherOrderKeepTheOldOrder) {
    const std::int32_t left = position(-1, 0), top = position(0, 2), right = position(1, 0);
    for (const std::size_t batch : kBatchSizes) {
        SCOPED_TRACE(batch);
        const std::vector<Settled> settled = pass({{-0.5f, 0}, {0.5f, 0}, {0, -3.5f}}, batch);
        ASSERT_EQ(settled.size(), 3u);
        EXPECT_TRUE(settled[0].changed);  // the first search after the build
        EXPECT_EQ(settled[0].NUM, 3);
        EXPECT_EQ(settled[0].list, (std::vector<std::int32_t>{left, right, top}));
        EXPECT_EQ(settled[0].chainList, (std::vector<std::int32_t>{left, right, top}));

        // Now nearest to the right-hand datum: the same neighbourhood, kriged in its old order.
        EXPECT_FALSE(settled[1].changed);
        EXPECT_EQ(settled[1].list, (std::vector<std::int32_t>{right, left, top}));
        EXPECT_EQ(settled[1].chainList, (std::vector<std::int32_t>{left, right, top}));

        EXPECT_TRUE(settled[2].changed);  // (0, 2) leaves the radius
        EXPECT_EQ(setOf(settled[2].chainList), (std::set<std::int32_t>{left, right}));
    }
}

TEST_F(RadiusNeighbourhoods, FirstSearchAfterARebuildReportsAChange) {
    for (const std::size_t batch : kBatchSizes) {
        SCOPED_TRACE(batch);
        PassSearches searches(PassSearch::radius, 3, batch);
        const auto twice = [&] {
            return searches.run(
                2, [&](std::size_t) { searches.radius(data.X, data.Y, 0, 0, index, 5.0f, kCircular, false); },
                index.generation);
        };
        std::vector<Settled> settled = twice();
        EXPECT_TRUE(settled[0].changed);
        EXPECT_FALSE(settled[1].changed);
        buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
        settled = twice();
        EXPECT_TRUE(settled[0].changed);
        EXPECT_FALSE(settled[1].changed);
    }
}

TEST_F(RadiusNeighbourhoods, EmptyNeighbourhoodAfterAFullOneIsAChange) {
    for (const std::size_t batch : kBatchSizes) {
        SCOPED_TRACE(batch);
        const std::vector<Settled> settled = pass({{0, 0}, {100, 100}}, batch);
        EXPECT_TRUE(settled[1].changed);
        EXPECT_EQ(settled[1].NUM, 0);
        EXPECT_TRUE(settled[1].chainList.empty());
    }
}

// The x range is 2, so a point within a squared distance of 2E-7 lies on the datum.
TEST_F(RadiusNeighbourhoods, ExactHitWithinTheTolerance) {
    const std::int32_t right = position(1, 0);
    struct Case {
        float dx;
        bool exact;
    };
    for (const Case& c : {Case{0.0f, true}, Case{3E-4f, true}, Case{6E-4f, false}}) {
        const NearestFound found = search(1.0f + c.dx, 0, true).found;
        EXPECT_EQ(found.EXACT, c.exact) << c.dx;
        if (c.exact) {
            EXPECT_EQ(found.exactPoint, right);
        }
    }
    // Block kriging: the same point is an ordinary neighbour, first in the list.
    const Nearest found = search(1.0f, 0, false);
    EXPECT_FALSE(found.found.EXACT);
    EXPECT_EQ(found.points.front(), right);
}

// Two data within the hit tolerance of the point: the one first in position
// order is the hit, wherever the search meets it.
TEST(RadiusSearchExactHit, TakesTheDatumFirstInPositionOrder) {
    // x range 2: a squared distance up to 2E-7 is a hit.
    Data data = makeData({{-1, 0, 0}, {1, 0, 1}, {1.0002f, 0, 2}, {1, 0.0003f, 3}});
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    for (const auto& [px, py] : {std::pair{1.0001f, 0.0f}, std::pair{1.0002f, 0.0001f}, std::pair{1.0f, 0.0002f}}) {
        const NearestFound found = nearest(data, px, py, index, 5.0f, 4, true, kCircular).found;
        ASSERT_TRUE(found.EXACT) << px << ", " << py;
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
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    const std::int32_t e = 1;  // (0.5, -1) sorts before (0.5, 1)
    ASSERT_EQ(data.Y[static_cast<std::size_t>(e)], -1.0f);
    const std::pair nearA{0.5f, 0.6f}, onE{0.5f, -1.0f}, nearE{0.5f, -0.6f};
    const std::vector<std::pair<float, float>> points{nearA, onE, nearE, nearA, onE, nearA};

    // 5: the second hit ends a batch, so the next point is compared with the carried list.
    for (const std::size_t batch : {1u, 2u, 5u, 8u}) {
        SCOPED_TRACE(batch);
        PassSearches searches(PassSearch::radiusWithHits, 3, batch);
        const std::vector<Settled> settled = searches.run(
            points.size(),
            [&](std::size_t i) {
                searches.radius(data.X, data.Y, points[i].first, points[i].second, index, 1.5f, kCircular, true);
            },
            index.generation);

        // Near a: the neighbourhood {a, b, c} is kriged and its inverse stored.
        ASSERT_TRUE(settled[0].changed);
        ASSERT_EQ(settled[0].chainList.size(), 3u);

        EXPECT_EQ(settled[1].action, PointAction::exactHit);  // on e
        EXPECT_EQ(settled[1].exactPoint, e);

        // Near e: {e, b, c} is not the kriged neighbourhood, whatever the hit did.
        EXPECT_TRUE(settled[2].changed);
        EXPECT_TRUE(setOf(settled[2].chainList).count(e));

        // And the kriged neighbourhood again after a hit is recognised as unchanged.
        EXPECT_TRUE(settled[3].changed);
        EXPECT_EQ(settled[4].action, PointAction::exactHit);
        EXPECT_FALSE(settled[5].changed);
        EXPECT_EQ(settled[5].chainList, settled[3].chainList);
    }
}

TEST(RadiusSearchShape, DirectionalDistancesOrderTheNeighbours) {
    // Across PHI the distance is halved, along it doubled (PCOS/PSIN = 4).
    Data data = makeData({{1, 0, 0}, {0, 1.5f, 0}});  // 0 = (0, 1.5), 1 = (1, 0)
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    for (const bool geos : {false, true}) {
        const SearchShape shape{false, geos, 0.0f, 1.0f, 4.0f, 1};
        EXPECT_EQ(nearest(data, 0, 0, index, 2.5f, 2, false, shape).points, (std::vector<std::int32_t>{0, 1}))
            << geos;
        EXPECT_EQ(nearest(data, 0, 0, index, 1.5f, 2, false, shape).points, (std::vector<std::int32_t>{0}))
            << geos;
    }
}

TEST(DirectionalDistance, StretchesByDirection) {
    const float q = 2.0f;  // sqrt(PCOS/PSIN)
    struct Case {
        float dx, dy;
        bool geos;
        float factor;
    };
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
    float radius = sum / static_cast<float>(data.size());
    for (int growths = 0;;) {
        std::vector<std::int32_t> inside;
        for (std::size_t j = 0; j < data.size(); ++j)
            if (distance[j] <= radius && distance[j] >= 1E-4f) inside.push_back(static_cast<std::int32_t>(j));
        if (inside.size() > static_cast<std::size_t>(MAXPTS)) {
            radius *= 0.75f;
        } else if (inside.size() >= static_cast<std::size_t>(MINPTS)) {
            return inside;
        } else {
            radius *= 2.0f;
            if (++growths > 200) return {};
        }
    }
}

// Searched and settled as pass 3 does, in batches of 7; a point whose search
// succeeds is searched twice, the second time being no change.
TEST(AdaptiveSearch, AgreesWithTheTrialRadii) {
    Data data = randomData(1500, 500.0f, 300.0f, 77);
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> ux(-100.0f, 600.0f), uy(-100.0f, 400.0f);
    struct Limits {
        std::int32_t MINPTS, MAXPTS;
    };
    int successes = 0, failures = 0;
    for (const Limits limits : {Limits{4, 10}, Limits{10, 10}, Limits{1, 50}, Limits{30, 501}}) {
        std::vector<std::pair<float, float>> points;
        std::vector<std::vector<std::int32_t>> expected;
        for (int point = 0; point < 40; ++point) {
            const float px = ux(generator), py = uy(generator);
            expected.push_back(bruteForceAdaptive(data, px, py, limits.MINPTS, limits.MAXPTS));
            points.emplace_back(px, py);
            if (expected.back().empty()) continue;
            expected.push_back(expected.back());
            points.emplace_back(px, py);
        }
        PassSearches pass(PassSearch::adaptive, limits.MAXPTS, 7);
        const std::vector<Settled> settled = pass.run(points.size(), [&](std::size_t i) {
            pass.adaptive(data.X, data.Y, points[i].first, points[i].second, limits.MINPTS, kCircular);
        });
        ASSERT_EQ(settled.size(), points.size());
        std::vector<std::int32_t> lastFound;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto [px, py] = points[i];
            ASSERT_EQ(settled[i].NUM, static_cast<std::int32_t>(expected[i].size()));
            if (expected[i].empty()) {  // no trial radius held MINPTS to MAXPTS data
                ++failures;
                EXPECT_EQ(settled[i].action, PointAction::noNeighbourhood);
                EXPECT_FALSE(settled[i].changed);
                continue;
            }
            ++successes;
            EXPECT_EQ(settled[i].action, PointAction::krige);
            EXPECT_EQ(settled[i].list, expected[i]) << "point " << px << ", " << py;
            EXPECT_EQ(settled[i].chainList, expected[i]) << "point " << px << ", " << py;
            // Against the last list found: a failure in between leaves it.
            EXPECT_EQ(settled[i].changed, expected[i] != lastFound) << "point " << px << ", " << py;
            lastFound = expected[i];
        }
    }
    EXPECT_GT(successes, 0);
    EXPECT_GT(failures, 0);  // MINPTS = MAXPTS: a radius can step over the one allowed count
}

TEST(AdaptiveSearch, FailureLeavesTheListAndTheMemory) {
    Data data = latticeData(10, 10);
    struct Point {
        float x, y;
        std::int32_t MINPTS;
    };
    // More neighbours wanted than allowed at the second: fails after its doublings.
    const Point points[] = {{4.3f, 4.6f, 3}, {7.0f, 2.0f, 9}, {4.3f, 4.6f, 3}};
    for (const std::size_t batch : kBatchSizes) {
        SCOPED_TRACE(batch);
        PassSearches pass(PassSearch::adaptive, 8, batch);
        const std::vector<Settled> settled = pass.run(3, [&](std::size_t i) {
            pass.adaptive(data.X, data.Y, points[i].x, points[i].y, points[i].MINPTS, kCircular);
        });
        ASSERT_GT(settled[0].NUM, 0);
        EXPECT_TRUE(settled[0].changed);

        EXPECT_EQ(settled[1].NUM, 0);
        EXPECT_EQ(settled[1].action, PointAction::noNeighbourhood);

        EXPECT_FALSE(settled[2].changed);
        EXPECT_EQ(settled[2].chainList, settled[0].chainList);
    }
}

TEST(AdaptiveSearch, LeavesOutADatumOnThePoint) {
    Data data = latticeData(5, 5);
    const Adaptive found = adaptive(data, 2.0f, 2.0f, 24, 30, kCircular);
    ASSERT_EQ(found.count, 24);
    for (const std::int32_t j : found.points)
        EXPECT_FALSE(data.X[static_cast<std::size_t>(j)] == 2.0f && data.Y[static_cast<std::size_t>(j)] == 2.0f);
}

TEST(AdaptiveSearch, DirectionalOnlyForModelNine) {
    Data data = makeData({{1, 0, 0}, {0, 1.5f, 0}});  // 0 = (0, 1.5), 1 = (1, 0)
    for (const std::int32_t model : {1, 9}) {
        const SearchShape shape{false, true, 0.0f, 1.0f, 4.0f, model};
        // Mean plain distance 1.25: (1, 0) is within it plainly, (0, 1.5) directionally.
        const Adaptive found = adaptive(data, 0, 0, 1, 1, shape);
        ASSERT_EQ(found.count, 1);
        EXPECT_EQ(found.points.front(), model == 9 ? 0 : 1) << "model " << model;
    }
}

// ------------------------------------------------------------ degenerate data

TEST(DegenerateData, OneVerticalLine) {
    std::vector<std::tuple<float, float, float>> points;
    for (int i = 0; i < 40; ++i) points.emplace_back(3.0f, static_cast<float>(i) * 0.5f, 0.0f);
    Data data = makeData(points);
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, runCellCount(19.5f, 2.0f), index);
    const auto search = [&](float px, float py, const SearchShape& shape) {
        return nearest(data, px, py, index, 2.0f, 6, true, shape);
    };
    for (const float py : {-1.0f, 0.2f, 7.3f, 19.6f, 25.0f}) {
        const Nearest found = search(3.4f, py, kCircular);
        EXPECT_FALSE(found.found.EXACT);
        EXPECT_EQ(setOf(found.points), setOf(bruteForceRadius(data, 3.4f, py, 2.0f, 6).nearest)) << py;
    }
    // The x range is 0, so only a point exactly on a datum is a hit.
    EXPECT_TRUE(search(3.0f, 7.5f, kCircular).found.EXACT);
    EXPECT_FALSE(search(3.0f, 7.5001f, kCircular).found.EXACT);
    // A directional search on the line: a zero floor must not lose the datum under the point.
    const SearchShape shape{false, true, 0.5f, 1.0f, 4.0f, 9};
    EXPECT_TRUE(search(3.0f, 7.5f, shape).found.EXACT);
}

TEST(DegenerateData, OnePoint) {
    Data data = makeData({{2, 3, 7}});
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    // Lists of 2: the adjusted MAXPTS, the count plus 1.
    const Nearest found = nearest(data, 2.5f, 3.0f, index, 1.0f, 2, true, kCircular);
    EXPECT_EQ(found.found.NUM, 1);
    EXPECT_EQ(found.points, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(nearest(data, 2.0f, 3.0f, index, 1.0f, 2, true, kCircular).found.EXACT);
    EXPECT_EQ(adaptive(data, 2.5f, 3.0f, 1, 2, kCircular).count, 1);
    EXPECT_EQ(adaptive(data, 2.0f, 3.0f, 1, 2, kCircular).count, kNoNeighbourhood);
}

TEST(DegenerateData, DuplicateLocations) {
    Data data = makeData({{1, 1, 5}, {1, 1, 6}, {4, 4, 0}});
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    const Nearest found = nearest(data, 1.5f, 1.0f, index, 10.0f, 4, false, kCircular);
    EXPECT_EQ(found.found.NUM, 3);
    EXPECT_EQ(found.points, (std::vector<std::int32_t>{1, 0, 2}));  // the later duplicate first
    const NearestFound hit = nearest(data, 1.0f, 1.0f, index, 10.0f, 4, true, kCircular).found;
    EXPECT_TRUE(hit.EXACT);
    EXPECT_EQ(hit.exactPoint, 0);  // the first met
    const Adaptive around = adaptive(data, 1.0f, 1.0f, 1, 4, kCircular);
    EXPECT_EQ(around.count, 1);
    EXPECT_EQ(around.points, (std::vector<std::int32_t>{2}));
}

TEST(DegenerateData, PointsFarAwayOrNotANumberFindNothing) {
    Data data = randomData(100, 10.0f, 10.0f, 5);
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 3, 3, index);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    for (const auto& [px, py] : {std::pair{nan, 1.0f}, std::pair{1.0f, nan}, std::pair{huge, -huge},
                                 std::pair{2E10f, 5.0f}}) {
        EXPECT_EQ(nearest(data, px, py, index, 1E12f, 10, true, kCircular).found.NUM, 0);
        EXPECT_EQ(adaptive(data, px, py, 3, 10, kCircular).count, kNoNeighbourhood);
    }
}

// 500 records with MAXPTS 500 make MAXPTS 501: the list holds every datum.
TEST(AdjustedMaxpts, ListHoldsEveryDatum) {
    Data data = randomData(500, 50.0f, 50.0f, 21);
    CellIndex index;
    buildCellIndex(data.X, data.Y, data.Z, data.bounds, 1, 1, index);
    const Nearest found = nearest(data, 25.0f, 25.0f, index, 100.0f, 501, true, kCircular);
    EXPECT_EQ(found.found.NUM, 500);
    EXPECT_EQ(found.points, bruteForceRadius(data, 25.0f, 25.0f, 100.0f, 501).nearest);
    EXPECT_EQ(adaptive(data, 25.0f, 25.0f, 500, 501, kCircular).count, 500);
}

// -------------------------------------------------------------- allocations

// The passes' searches and their settling, batch after batch.
TEST(PassSearches, AllocateNothing) {
    Data data = randomData(2000, 100.0f, 100.0f, 13);
    const CellIndex index = buildIndex(data, 8.0f);
    PassSearches radius(PassSearch::radiusWithHits, 501, 16);
    PassSearches adaptiveSearches(PassSearch::adaptive, 501, 16);
    testing::g_allocations = 0;
    testing::g_countAllocations = true;
    for (int point = 0; point < 50; ++point) {
        const float p = static_cast<float>(point) * 2.0f;
        radius.radius(data.X, data.Y, p, 100.0f - p, index, 8.0f, kCircular, true);
        adaptiveSearches.adaptive(data.X, data.Y, p, p, 20, kCircular);
        if (radius.full()) {
            radius.settle(index.generation);
            adaptiveSearches.settle(0);
        }
    }
    testing::g_countAllocations = false;
    EXPECT_EQ(testing::g_allocations, 0u);
}

}  // namespace
}  // namespace kestro::engine
