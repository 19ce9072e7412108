#include "auxiliary/gridfence/lib/polygon.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kestro::gridfence {

namespace {
// An empty box starts from these 32-bit limits widened to 64 bits.
const double kEmptyBoxLow = static_cast<double>(1.0E21f);
const double kEmptyBoxHigh = static_cast<double>(-1.0E21f);

// A boundary whose vertices all lie within this fraction of its longest
// reach from one line encloses no area: far above the rounding of the
// cross products, far below the thinnest field anyone would draw.
constexpr double kRelativeLineTolerance = 1.0e-9;

// Crossing slack as a fraction of the box's width times height, the scale of
// the products compared: far above the rounding of lattice coordinates, far
// below any distance that matters on the polygon, and the same for any unit.
constexpr double kRelativeCrossingTolerance = 1.0e-9;
}  // namespace

BoundingBox boundingBox(const Boundary& boundary) {
    BoundingBox box{kEmptyBoxLow, kEmptyBoxHigh, kEmptyBoxLow, kEmptyBoxHigh};
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        if (boundary.x[i] < box.xmin) box.xmin = boundary.x[i];
        if (boundary.x[i] > box.xmax) box.xmax = boundary.x[i];
        if (boundary.y[i] < box.ymin) box.ymin = boundary.y[i];
        if (boundary.y[i] > box.ymax) box.ymax = boundary.y[i];
    }
    return box;
}

double polygonArea(const Boundary& boundary) {
    const std::size_t n = boundary.size();
    if (n < 3) return 0.0;
    // Taken about the first vertex, so far-off coordinates lose no digits.
    const double x0 = boundary.x[0], y0 = boundary.y[0];
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        twice += (boundary.x[i] - x0) * (boundary.y[i + 1] - y0) - (boundary.x[i + 1] - x0) * (boundary.y[i] - y0);
    return std::abs(twice) / 2.0;
}

double crossingTolerance(const BoundingBox& box) {
    if (box.xmax < box.xmin || box.ymax < box.ymin) return 0.0;
    return kRelativeCrossingTolerance * (box.xmax - box.xmin) * (box.ymax - box.ymin);
}

std::size_t distinctVertexCount(const Boundary& boundary) {
    std::vector<std::pair<double, double>> vertices;
    vertices.reserve(boundary.size());
    for (std::size_t i = 0; i < boundary.size(); ++i) vertices.emplace_back(boundary.x[i], boundary.y[i]);
    std::sort(vertices.begin(), vertices.end());
    return static_cast<std::size_t>(std::unique(vertices.begin(), vertices.end()) - vertices.begin());
}

bool enclosesArea(const Boundary& boundary) {
    const std::size_t n = boundary.size();
    if (n < 3) return false;
    const BoundingBox box = boundingBox(boundary);
    // Any area settles it; a shoelace sum near 0 may still belong to a
    // boundary that crosses itself, whose loops cancel but enclose area.
    if (polygonArea(boundary) > kRelativeLineTolerance * (box.xmax - box.xmin) * (box.ymax - box.ymin)) return true;
    // The line through the first vertex and the one farthest from it.
    const double x0 = boundary.x[0], y0 = boundary.y[0];
    std::size_t far = 0;
    double reachSquared = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double dx = boundary.x[i] - x0, dy = boundary.y[i] - y0;
        if (dx * dx + dy * dy > reachSquared) reachSquared = dx * dx + dy * dy, far = i;
    }
    if (!(reachSquared > 0.0)) return false;
    const double ux = boundary.x[far] - x0, uy = boundary.y[far] - y0;
    // |cross product| / reach is the distance from the line; compared
    // without the square root: |cross| > tolerance x reach squared.
    for (std::size_t i = 1; i < n; ++i) {
        const double cross = ux * (boundary.y[i] - y0) - uy * (boundary.x[i] - x0);
        if (std::fabs(cross) > kRelativeLineTolerance * reachSquared) return true;
    }
    return false;
}

bool insidePolygon(std::span<const double> xVertices, std::span<const double> yVertices,
                   double X, double Y, double tolerance) {
    const std::size_t n = std::min(xVertices.size(), yVertices.size());
    if (n < 3) return false;

    bool onBoundary = false;
    bool oddCrossings = false;
    double xA = xVertices[n - 1];
    double yA = yVertices[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const double xB = xVertices[i];
        const double yB = yVertices[i];
        // Order the end points by x; a vertical edge keeps B as the low end.
        const bool bIsHigh = xB > xA;
        const double xL = bIsHigh ? xA : xB;
        const double yL = bIsHigh ? yA : yB;
        const double xH = bIsHigh ? xB : xA;
        const double yH = bIsHigh ? yB : yA;

        const double P = (X - xL) * (yH - yL);
        const double Q = (Y - yL) * (xH - xL);
        // Half-open span: an upward ray through a vertex meets only one of
        // the two edges that share it.
        if (xL < X && X <= xH) {
            if (Q == P) {
                onBoundary = true;
            } else if (Q < P + tolerance) {
                oddCrossings = !oddCrossings;  // the edge passes above the point
            }
        } else if (X == xA || X == xB) {
            // A vertical edge at X, or the edge's left end point.
            const double yLow = std::min(yA, yB);
            const double yHigh = std::max(yA, yB);
            if (Q == P && yLow <= Y && Y <= yHigh) onBoundary = true;
        }
        xA = xB;
        yA = yB;
    }
    return onBoundary || oddCrossings;
}

}  // namespace kestro::gridfence
