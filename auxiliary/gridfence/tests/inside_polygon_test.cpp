// The lattice nodes kept inside a boundary, checked against an exact test in
// integer arithmetic written here, at several scales of the same polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/polygon.hpp"

namespace {

using kestro::gridfence::Boundary;
using kestro::gridfence::insidePolygon;
using Point = std::pair<std::int64_t, std::int64_t>;
using Node = std::pair<double, double>;

// ---- Independent reference: exact integer geometry. ----

std::int64_t cross(Point a, Point b, Point p) {
    return (b.first - a.first) * (p.second - a.second) - (b.second - a.second) * (p.first - a.first);
}

bool onSegment(Point a, Point b, Point p) {
    return cross(a, b, p) == 0 && std::min(a.first, b.first) <= p.first &&
           p.first <= std::max(a.first, b.first) && std::min(a.second, b.second) <= p.second &&
           p.second <= std::max(a.second, b.second);
}

// Inside or on the boundary, by the winding number.
bool referenceInside(const std::vector<Point>& polygon, Point p) {
    if (polygon.size() < 3) return false;
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        if (onSegment(a, b, p)) return true;
        if (a.second <= p.second) {
            if (b.second > p.second && cross(a, b, p) > 0) ++winding;
        } else if (b.second <= p.second && cross(a, b, p) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Lattice from the top-left corner of the box, rows down, columns right.
std::vector<Point> referenceNodes(const std::vector<Point>& polygon, std::int64_t spacing) {
    std::int64_t xmin = polygon[0].first, xmax = xmin, ymin = polygon[0].second, ymax = ymin;
    for (const Point& v : polygon) {
        xmin = std::min(xmin, v.first);
        xmax = std::max(xmax, v.first);
        ymin = std::min(ymin, v.second);
        ymax = std::max(ymax, v.second);
    }
    std::vector<Point> nodes;
    for (std::int64_t y = ymax; y >= ymin; y -= spacing) {
        for (std::int64_t x = xmin; x <= xmax; x += spacing) {
            if (referenceInside(polygon, {x, y})) nodes.emplace_back(x, y);
        }
    }
    return nodes;
}

// ---- The program's walk. ----

Boundary scaledBoundary(const std::vector<Point>& polygon, double scale) {
    Boundary boundary;
    for (const Point& v : polygon) {
        boundary.x.push_back(static_cast<double>(v.first) * scale);
        boundary.y.push_back(static_cast<double>(v.second) * scale);
    }
    return boundary;
}

std::vector<Node> generatedNodes(const Boundary& boundary, double spacing) {
    const auto lattice = kestro::gridfence::layLattice(kestro::gridfence::boundingBox(boundary), spacing);
    EXPECT_EQ(lattice.status, kestro::gridfence::LatticeStatus::Ok);
    std::vector<Node> nodes;
    kestro::gridfence::visitInsideNodes(
        boundary, lattice, [](std::int64_t) {}, [&](double x, double y) { nodes.emplace_back(x, y); });
    return nodes;
}

std::vector<Point> reversed(std::vector<Point> polygon) {
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

const std::vector<Point> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<Point> kTriangle{{0, 0}, {10, 0}, {0, 10}};
const std::vector<Point> kDiamond{{0, 5}, {5, 0}, {10, 5}, {5, 10}};
// A U whose notch runs from the top down to y = 3 between x = 3 and x = 6.
const std::vector<Point> kU{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}};
// Concave with sloping edges and vertices off the lattice's rows.
const std::vector<Point> kArrow{{0, 0}, {12, 4}, {5, 6}, {11, 13}, {2, 9}, {4, 5}};

// ---- The cases from the grid generator's own description. ----

TEST(LatticeNodes, SquareAndTriangleGiveTheListedNodesInOrder) {
    struct Case {
        std::string name;
        std::vector<Point> polygon;
        double spacing;
        std::vector<Node> expected;
    };
    const std::vector<Case> cases{
        {"square, spacing 5", kSquare, 5.0,
         {{0, 10}, {5, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {5, 0}, {10, 0}}},
        {"square, spacing 3", kSquare, 3.0,
         {{0, 10}, {3, 10}, {6, 10}, {9, 10}, {0, 7}, {3, 7}, {6, 7}, {9, 7},
          {0, 4}, {3, 4}, {6, 4}, {9, 4}, {0, 1}, {3, 1}, {6, 1}, {9, 1}}},
        {"triangle", kTriangle, 5.0, {{0, 10}, {0, 5}, {5, 5}, {0, 0}, {5, 0}, {10, 0}}},
        {"triangle, other way round", reversed(kTriangle), 5.0,
         {{0, 10}, {0, 5}, {5, 5}, {0, 0}, {5, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generatedNodes(scaledBoundary(c.polygon, 1.0), c.spacing), c.expected) << c.name;
    }
}

// ---- Every polygon, spacing and scale against the exact reference. ----

TEST(LatticeNodes, MatchTheExactTestAtEveryScale) {
    struct Case {
        std::string name;
        std::vector<Point> polygon;
    };
    const std::vector<Case> polygons{
        {"square", kSquare},
        {"square with its first vertex repeated at the end", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"triangle", kTriangle},
        {"triangle reversed", reversed(kTriangle)},
        {"diamond", kDiamond},
        {"diamond reversed", reversed(kDiamond)},
        {"U", kU},
        {"U reversed", reversed(kU)},
        {"arrow", kArrow},
        {"arrow reversed", reversed(kArrow)},
    };
    const std::vector<std::int64_t> spacings{1, 2, 3, 5};
    // 1/1024 and 1000 keep these coordinates exact, so the nodes must be the
    // same ones, scaled.
    const std::vector<double> scales{1.0, 1.0 / 1024.0, 1000.0};
    for (const Case& c : polygons) {
        for (std::int64_t spacing : spacings) {
            const std::vector<Point> reference = referenceNodes(c.polygon, spacing);
            for (double scale : scales) {
                std::vector<Node> expected;
                for (const Point& p : reference) {
                    expected.emplace_back(static_cast<double>(p.first) * scale,
                                          static_cast<double>(p.second) * scale);
                }
                EXPECT_EQ(generatedNodes(scaledBoundary(c.polygon, scale),
                                         static_cast<double>(spacing) * scale),
                          expected)
                    << c.name << ", spacing " << spacing << ", scale " << scale;
            }
        }
    }
}

TEST(LatticeNodes, ReferenceSeesTheCasesThatMatter) {
    // Guards the table above against testing nothing: the notch's edges and
    // the diamond's vertices carry nodes, the notch's inside carries none.
    const auto u = referenceNodes(kU, 1);
    EXPECT_NE(std::find(u.begin(), u.end(), Point{3, 6}), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), Point{6, 6}), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), Point{4, 3}), u.end());
    EXPECT_EQ(std::find(u.begin(), u.end(), Point{4, 6}), u.end());
    const auto diamond = referenceNodes(kDiamond, 5);
    EXPECT_EQ(diamond, (std::vector<Point>{{5, 10}, {0, 5}, {5, 5}, {10, 5}, {5, 0}}));
}

TEST(InsidePolygon, UpwardRayThroughAVertexCountsOnce) {
    const Boundary diamond = scaledBoundary(kDiamond, 1.0);
    // Below the top vertex (5, 10) and above the bottom one (5, 0).
    EXPECT_TRUE(insidePolygon(diamond.x, diamond.y, 5.0, 3.0, 0.0));
    EXPECT_TRUE(insidePolygon(diamond.x, diamond.y, 5.0, 9.5, 0.0));
    // Below the bottom vertex: the ray passes both vertices.
    EXPECT_FALSE(insidePolygon(diamond.x, diamond.y, 5.0, -1.0, 0.0));
    EXPECT_FALSE(insidePolygon(diamond.x, diamond.y, 5.0, 11.0, 0.0));
    // A row through the side vertices: the ray meets edges only.
    EXPECT_TRUE(insidePolygon(diamond.x, diamond.y, 0.0, 5.0, 0.0));
    EXPECT_TRUE(insidePolygon(diamond.x, diamond.y, 10.0, 5.0, 0.0));
    EXPECT_FALSE(insidePolygon(diamond.x, diamond.y, -1.0, 5.0, 0.0));
}

TEST(InsidePolygon, FewerThanThreeVerticesHoldNothing) {
    const std::vector<double> x{0.0, 10.0};
    const std::vector<double> y{0.0, 10.0};
    EXPECT_FALSE(insidePolygon(x, y, 0.0, 0.0, 0.0));
    EXPECT_FALSE(insidePolygon(x, y, 5.0, 5.0, 0.0));
    EXPECT_FALSE(insidePolygon(std::span<const double>(x).first(1), std::span<const double>(y).first(1),
                               0.0, 0.0, 0.0));
}

TEST(LatticeNodes, SmallPolygonInDegreesKeepsItsInsideNodes) {
    // A field of about a kilometre given in degrees: products of coordinate
    // differences are near 1e-4, so a fixed slack of 1e-3 would count every
    // edge as crossed and drop the inside nodes. The box is 0.0105 wide and
    // high: 11 x 11 nodes, the left column and the top row exactly on edges,
    // all others inside.
    Boundary field;
    field.x = {150.0, 150.0105, 150.0105, 150.0};
    field.y = {-35.0105, -35.0105, -35.0, -35.0};
    const std::vector<Node> nodes = generatedNodes(field, 0.001);
    EXPECT_EQ(nodes.size(), 121u);
    for (const Node& node : nodes) {
        EXPECT_GE(node.first, 150.0);
        EXPECT_LE(node.first, 150.0105);
        EXPECT_GE(node.second, -35.0105);
        EXPECT_LE(node.second, -35.0);
    }
}

TEST(LatticeNodes, PointJustAboveATopEdgeCountsTheSameAtEveryScale) {
    // A point above the sloping top edge by a hair (1e-12 of the polygon's
    // size) is taken as on it; the decision must not change with the units.
    for (double scale : {1.0, 1.0 / 1024.0, 1000.0, 1.0e-6}) {
        const Boundary triangle = scaledBoundary(kTriangle, scale);
        const double tolerance = kestro::gridfence::crossingTolerance(kestro::gridfence::boundingBox(triangle));
        const double x = 2.5 * scale;
        const double onEdge = 7.5 * scale;
        EXPECT_TRUE(insidePolygon(triangle.x, triangle.y, x, onEdge * (1.0 + 1e-12), tolerance)) << scale;
        EXPECT_FALSE(insidePolygon(triangle.x, triangle.y, x, onEdge * (1.0 + 1e-6), tolerance)) << scale;
    }
}

}  // namespace
