// Whether a kriged output file's points form a regular lattice, its steps
// and its columns and rows, for hand-made point sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/results/output/lattice_steps.hpp"

using namespace kestro::frontend;

namespace {

struct Point {
    double x;
    double y;
};

// Points run row by row from y0 upwards, so the point at a given row and column has the index row
// * columns + column. Coordinates are multiplied out rather than summed, which keeps rounding from
// building up.
std::vector<Point> rectangle(double x0, double y0, double step, int columns, int rows) {
    std::vector<Point> points;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) points.push_back({x0 + column * step, y0 + row * step});
    return points;
}

// Three decimals, as the kriged output prints them.
double printed(double value) { return std::round(value * 1000) / 1000; }

// One point set and the lattice it should give; no expected value means that the points must be
// refused as a lattice.
struct Case {
    std::string what;
    std::function<std::vector<Point>()> points;
    std::optional<LatticeSteps> expected;
};

TEST(LatticeFinder, FindsTheStepsOfRegularGridsOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"a 51 x 51 rectangle, rows from the top", [] {
             std::vector<Point> points;
             // Rows run downwards here, so y falls as points are added; the steps must still come
             // out positive.
             for (int row = 50; row >= 0; --row)
                 for (int column = 0; column <= 50; ++column) points.push_back({20.0 * column, 20.0 * row});
             return points;
         }, LatticeSteps{20, 20, 51, 51}},
        {"a lattice inside a triangle, a point per column and row at least", [] {
             std::vector<Point> points;
             // Row 0 has one point and row 7 has eight, so only 36 of the 64 cells are filled, yet
             // each column and each row is met at least once.
             for (int row = 0; row < 8; ++row)
                 for (int column = 0; column <= row; ++column) points.push_back({500 + 2.5 * column, 100 + 2.5 * row});
             return points;
         }, LatticeSteps{2.5, 2.5, 8, 8}},
        {"x and y apart by different steps", [] {
             std::vector<Point> points;
             for (int row = 0; row < 4; ++row)
                 for (int column = 0; column < 6; ++column) points.push_back({10.0 * column, 4.0 * row});
             return points;
         }, LatticeSteps{10, 4, 6, 4}},
        {"a step of a third, printed to three decimals: the widest gap", [] {
             std::vector<Point> points;
             // Thirds print as 0, 0.333, 0.667 and 1, so the gaps alternate between 0.333 and
             // 0.334, and the wider one is expected as the step.
             for (const Point& p : rectangle(0, 0, 1.0 / 3, 10, 10)) points.push_back({printed(p.x), printed(p.y)});
             return points;
         }, LatticeSteps{0.334, 0.334, 10, 10}},
        {"retried points again at the end, and a point off the grid repeated", [] {
             std::vector<Point> points = rectangle(0, 0, 5, 4, 3);
             // Both added points repeat positions of the rectangle, (5, 5) in row 1 and (0, 10) in
             // row 2, so the lattice stays at 4 columns by 3 rows.
             points.push_back({5, 5});
             points.push_back({0, 10});
             return points;
         }, LatticeSteps{5, 5, 4, 3}},
        {"a single row takes its step in y as well",
         [] { return std::vector<Point>{{0, 7}, {3, 7}, {6, 7}, {9, 7}}; }, LatticeSteps{3, 3, 4, 1}},
        {"a single column likewise", [] { return std::vector<Point>{{1, 0}, {1, 2}, {1, 4}}; },
         LatticeSteps{2, 2, 1, 3}},
        {"a column missing between the first and the last", [] {
             std::vector<Point> points;
             for (const Point& p : rectangle(0, 0, 10, 5, 5))
                 if (p.x != 20) points.push_back(p);
             return points;
         }, std::nullopt},
        {"scattered points", [] {
             // Sorted, the x values leave gaps of 3.7, 1.8, 1.6, 1.9 and 1.2, which no single step
             // fits.
             return std::vector<Point>{{0.0, 0.0}, {10.2, 3.1}, {3.7, 8.8}, {7.1, 1.9}, {5.5, 5.0}, {9.0, 9.9}};
         }, std::nullopt},
        {"a lattice with one point moved by a fifth of a step",
         [] {
             std::vector<Point> points = rectangle(0, 0, 10, 5, 5);
             // Index 7 is row 1, column 2, so the point (20, 10) moves to (22, 10), too far to
             // pass for rounding in print.
             points[7].x += 2;
             return points;
         }, std::nullopt},
        {"every point on one spot", [] { return std::vector<Point>{{5, 5}, {5, 5}}; }, std::nullopt},
        {"no points", [] { return std::vector<Point>{}; }, std::nullopt},
        {"a point without coordinates beside a lattice", [&nan] {
             std::vector<Point> points = rectangle(0, 0, 1, 3, 3);
             // The NaN point must be left out altogether: it neither spoils the lattice nor adds a
             // column.
             points.push_back({nan, 1});
             return points;
         }, LatticeSteps{1, 1, 3, 3}},
    };
    for (const Case& c : cases) {
        LatticeFinder finder;
        for (const Point& p : c.points()) finder.add(p.x, p.y);
        const std::optional<LatticeSteps> steps = finder.steps();
        // A mismatch here ends the whole test, so the steps below are not compared when only one
        // side has a value.
        ASSERT_EQ(steps.has_value(), c.expected.has_value()) << c.what;
        if (!steps) continue;
        // A tolerance is needed because a step is a difference of coordinates: 0.667 - 0.333 need
        // not equal the literal 0.334 to the last bit.
        EXPECT_NEAR(steps->x, c.expected->x, 1e-9) << c.what;
        EXPECT_NEAR(steps->y, c.expected->y, 1e-9) << c.what;
        EXPECT_EQ(steps->columns, c.expected->columns) << c.what;
        EXPECT_EQ(steps->rows, c.expected->rows) << c.what;
    }
}

}  // namespace
