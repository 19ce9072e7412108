#pragma once
// The boundary polygon and the point test that decides which lattice nodes
// belong to the grid.
#include <span>
#include <vector>

namespace kestro::gridfence {

// Vertices in file order; the last one joins back to the first.
struct Boundary {
    std::vector<double> x;
    std::vector<double> y;
    std::size_t size() const { return x.size(); }
};

// Smallest rectangle around the vertices. An empty boundary leaves the box
// "inside out" (minimum above maximum), so no lattice node is laid over it.
struct BoundingBox {
    double xmin;
    double xmax;
    double ymin;
    double ymax;
};

BoundingBox boundingBox(const Boundary& boundary);

// The absolute area by the shoelace formula, the last vertex joined to the
// first, whichever way it runs; 0 for fewer than three vertices. A boundary
// that crosses itself counts the loops that run against each other with
// opposite signs.
double polygonArea(const Boundary& boundary);

// The slack of the crossing test for this box, in the units of x times y.
double crossingTolerance(const BoundingBox& box);

// How many different points the vertices are (a repeated vertex counts once).
std::size_t distinctVertexCount(const Boundary& boundary);

// False when the boundary encloses no area: fewer than three vertices, or
// all of them on one line (within a rounding error of their extent).
bool enclosesArea(const Boundary& boundary);

// True when (X, Y) lies inside the polygon or on one of its edges or vertices.
// `tolerance` lets a point that lies above a sloping edge by a rounding error
// still count that edge as crossed; crossingTolerance() gives the one to use.
bool insidePolygon(std::span<const double> xVertices, std::span<const double> yVertices,
                   double X, double Y, double tolerance);

}  // namespace kestro::gridfence
