// The room check's node count, before a node is tested: never below the
// nodes the walk writes, also for boundaries that cross themselves, and close
// to them; a bow-tie against its count worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/grid_size.hpp"
#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/polygon.hpp"

namespace {

using kestro::gridfence::Boundary;
using kestro::gridfence::Lattice;

std::int64_t walkedNodes(const Boundary& boundary, const Lattice& lattice) {
    std::int64_t nodes = 0;
    kestro::gridfence::visitInsideNodes(boundary, lattice, [](std::int64_t) {}, [&](double, double) { ++nodes; });
    return nodes;
}

Boundary polygon(std::vector<std::pair<double, double>> vertices) {
    Boundary boundary;
    for (const auto& [x, y] : vertices) {
        boundary.x.push_back(x);
        boundary.y.push_back(y);
    }
    return boundary;
}

Boundary shifted(Boundary boundary, double dx, double dy) {
    for (double& x : boundary.x) x += dx;
    for (double& y : boundary.y) y += dy;
    return boundary;
}

// Edge crossings of the lattice's rows: each may add a node or two that a
// rounding error could put on either side.
double rowCrossings(const Boundary& boundary, double spacing) {
    double crossings = 0.0;
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        const std::size_t next = (i + 1) % boundary.size();
        crossings += std::fabs(boundary.y[next] - boundary.y[i]) / spacing + 1.0;
    }
    return crossings;
}

// A bow-tie over a square of side 2h spacings, its two loops meeting at the
// centre: the nodes with |x - h| >= |y - h| (in spacings), which are
// 2h + 1 in the middle column and 2|a| + 1 in column h + a, so
// (2h + 1) + 2 (2 + 4 + ... + 2h) = 2h^2 + 4h + 1.
double bowTieNodes(int h) { return 2.0 * h * h + 4.0 * h + 1.0; }

Boundary bowTie(double side) { return polygon({{0, 0}, {side, side}, {side, 0}, {0, side}}); }

TEST(GridSize, ABowTieCountsBothItsLoops) {
    for (const int h : {10, 1000}) {
        SCOPED_TRACE(h);
        const Boundary tie = bowTie(2.0 * h);
        const Lattice lattice = kestro::gridfence::layLattice(kestro::gridfence::boundingBox(tie), 1.0);
        const double estimate = kestro::gridfence::estimatedInsideNodes(tie, lattice);
        // The loops' signed areas cancel; what they enclose does not.
        EXPECT_NEAR(kestro::gridfence::polygonArea(tie), 0.0, 1e-9);
        EXPECT_GE(estimate, bowTieNodes(h));
        EXPECT_LE(estimate, bowTieNodes(h) + rowCrossings(tie, 1.0));
    }
    // The walk, which the estimate bounds, writes the same count.
    const Boundary small = bowTie(20.0);
    EXPECT_EQ(walkedNodes(small, kestro::gridfence::layLattice(kestro::gridfence::boundingBox(small), 1.0)),
              bowTieNodes(10));
}

TEST(GridSize, NeverBelowTheNodesWrittenAndCloseToThem) {
    struct Case {
        std::string name;
        Boundary boundary;
        double spacing;
    };
    std::vector<Case> cases{
        {"square on the lattice", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1.0},
        {"triangle", polygon({{0, 0}, {10, 0}, {0, 10}}), 0.7},
        {"bow-tie off the lattice", bowTie(23.3), 0.9},
        // A pentagram's crossings leave its centre outside.
        {"pentagram", polygon({{50, 100}, {79.4, 9.5}, {2.4, 65.5}, {97.6, 65.5}, {20.6, 9.5}}), 1.3},
        // Teeth one node wide, and horizontal edges on the rows.
        {"comb", polygon({{0, 0}, {9, 0}, {9, 5}, {8, 5}, {8, 1}, {7, 1}, {7, 5}, {6, 5}, {6, 1}, {5, 1},
                          {5, 5}, {4, 5}, {4, 1}, {3, 1}, {3, 5}, {2, 5}, {2, 1}, {1, 1}, {1, 5}, {0, 5}}),
         1.0},
        {"thin diagonal strip", polygon({{0, 0}, {1, 0}, {101, 100}, {100, 100}}), 0.5},
        {"a field in far-off coordinates",
         shifted(polygon({{0, 0}, {730, 120}, {910, 640}, {400, 980}, {60, 700}}), 512345.25, 4123456.5), 10.0},
    };
    // Boundaries that cross themselves at random, with a fixed seed.
    std::mt19937 generator(34);
    std::uniform_real_distribution<double> coordinate(0.0, 40.0);
    for (int k = 0; k < 20; ++k) {
        std::vector<std::pair<double, double>> vertices(3 + k % 10);
        for (auto& [x, y] : vertices) x = coordinate(generator), y = coordinate(generator);
        cases.push_back({"random " + std::to_string(k), polygon(vertices), 0.37});
    }
    // So many edges and rows that the count groups rows into bands: a strip
    // one to three columns wide whose right side zigzags in 2998 vertices.
    std::vector<std::pair<double, double>> strip{{0, 0}, {0, 6000}};
    for (int i = 0; i < 2998; ++i) strip.emplace_back(i % 2 == 0 ? 2.0 : 1.0, 6000.0 - 2.0 * i);
    cases.push_back({"zigzag strip in bands", polygon(strip), 1.0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lattice lattice = kestro::gridfence::layLattice(kestro::gridfence::boundingBox(c.boundary), c.spacing);
        const double walked = static_cast<double>(walkedNodes(c.boundary, lattice));
        const double estimate = kestro::gridfence::estimatedInsideNodes(c.boundary, lattice);
        EXPECT_GE(estimate, walked);
        EXPECT_LE(estimate, walked + 2.0 * rowCrossings(c.boundary, c.spacing)) << walked;
    }
}

TEST(GridSize, NeverMoreThanTheLatticeHolds) {
    // A spacing so small that the rows are far more than the count visits.
    const Boundary tie = bowTie(1.0);
    const Lattice lattice = kestro::gridfence::layLattice(kestro::gridfence::boundingBox(tie), 1e-7);
    const double nodes = static_cast<double>(lattice.columns) * static_cast<double>(lattice.rows);
    const double estimate = kestro::gridfence::estimatedInsideNodes(tie, lattice);
    EXPECT_LE(estimate, nodes);
    EXPECT_NEAR(estimate / nodes, 0.5, 0.01);
}

}  // namespace
