#include "auxiliary/gridfence/lib/grid_size.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/numeric/free_format_writer.hpp"

namespace kestro::gridfence {

namespace {

// Bands times edges the count may visit: about a second for 3000 edges that
// all cross every row, a few tenths for an ordinary boundary.
constexpr double kMostEdgeVisits = 4.0 * 1024 * 1024;

// Room for rounding, as a fraction of the coordinates' magnitude: far above
// the rounding of the walk's products and node coordinates (about 1e-16 of
// them), far below any spacing, so it adds only nodes that touch an edge.
constexpr double kRelativeRoundingSlack = 1.0e-9;

struct Interval {
    double low;
    double high;
};

// An edge with its end points ordered by x, as the crossing test takes it.
struct Edge {
    double xL, yL, xH, yH;
};

std::vector<Edge> edgesOf(const Boundary& boundary) {
    std::vector<Edge> edges;
    const std::size_t n = boundary.size();
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t previous = (i + n - 1) % n;
        const double xA = boundary.x[previous], yA = boundary.y[previous];
        const double xB = boundary.x[i], yB = boundary.y[i];
        if (xB > xA) edges.push_back({xA, yA, xB, yB});
        else edges.push_back({xB, yB, xA, yA});
    }
    return edges;
}

// The columns of one band of rows that may hold a node the walk writes.
class BandColumns {
public:
    BandColumns(const Boundary& boundary, const Lattice& lattice)
        : m_edges(edgesOf(boundary)), m_lattice(lattice) {
        const BoundingBox box = boundingBox(boundary);
        m_tolerance = crossingTolerance(box);
        m_slackX = kRelativeRoundingSlack * (std::fabs(box.xmin) + std::fabs(box.xmax));
        m_slackY = kRelativeRoundingSlack * (std::fabs(box.ymin) + std::fabs(box.ymax));
    }

    // A node of the band from row `top` down to row `bottom` is written only
    // where, going up from it to the top row, it meets an edge (so it lies
    // under one of the band's edge pieces) or where it meets none (so its
    // column is inside on the top row, by the same crossings).
    double count(double top, double bottom) {
        m_intervals.clear();
        addInsideSpans(top);
        addEdgePieces(top, bottom);
        return countColumns();
    }

private:
    // The walk's crossing rule on the row `y`: an edge counts at x in
    // (xL, xH] when the point lies below it, by the crossing tolerance; x is
    // inside where an odd number count. Every place the count changes gets
    // a rounding slack of its own, so that no node near one is missed.
    void addInsideSpans(double y) {
        m_changes.clear();
        for (const Edge& e : m_edges) {
            const double dx = e.xH - e.xL, dy = e.yH - e.yL;
            if (!(dx > 0.0)) continue;  // a vertical edge never counts as crossed
            double low = e.xL, high = e.xH;
            const double excess = (y - e.yL) * dx - m_tolerance;
            if (dy == 0.0) {
                if (excess >= 0.0) continue;
            } else {
                const double crossing = e.xL + excess / dy;
                if (dy > 0.0) low = std::max(low, crossing);
                else high = std::min(high, crossing);
                if (!(low < high)) continue;
            }
            m_changes.push_back(low);
            m_changes.push_back(high);
        }
        std::sort(m_changes.begin(), m_changes.end());
        for (std::size_t i = 0; i + 1 < m_changes.size(); i += 2)
            m_intervals.push_back({m_changes[i], m_changes[i + 1]});
        for (const double change : m_changes) m_intervals.push_back({change - m_slackX, change + m_slackX});
    }

    // Every edge's part within the band, its y range widened below by the
    // crossing tolerance's reach at that edge.
    void addEdgePieces(double top, double bottom) {
        for (const Edge& e : m_edges) {
            const double dx = e.xH - e.xL, dy = e.yH - e.yL;
            const double reach = dx > 0.0 ? m_tolerance / dx : 0.0;
            const double low = bottom - reach - m_slackY, high = top + m_slackY;
            if (std::max(e.yL, e.yH) < low || std::min(e.yL, e.yH) > high) continue;
            Interval piece{e.xL, e.xH};
            if (dx > 0.0 && dy != 0.0) {
                const double xAtLow = e.xL + (low - e.yL) * dx / dy;
                const double xAtHigh = e.xL + (high - e.yL) * dx / dy;
                piece.low = std::max(e.xL, std::min(xAtLow, xAtHigh));
                piece.high = std::min(e.xH, std::max(xAtLow, xAtHigh));
            }
            m_intervals.push_back({piece.low - m_slackX, piece.high + m_slackX});
        }
    }

    // Lattice columns in the union of the intervals.
    double countColumns() {
        std::sort(m_intervals.begin(), m_intervals.end(),
                  [](const Interval& a, const Interval& b) { return a.low < b.low; });
        const double lastColumn = static_cast<double>(m_lattice.columns - 1);
        double columns = 0.0;
        double countedUpTo = -1.0;  // columns 0..countedUpTo are counted
        for (const Interval& interval : m_intervals) {
            // Clamped while still floating, before any whole number is made.
            const double first = std::max({std::ceil((interval.low - m_lattice.left) / m_lattice.spacing),
                                           countedUpTo + 1.0, 0.0});
            const double last = std::min(std::floor((interval.high - m_lattice.left) / m_lattice.spacing), lastColumn);
            if (last < first) continue;
            columns += last - first + 1.0;
            countedUpTo = last;
        }
        return columns;
    }

    std::vector<Edge> m_edges;
    const Lattice& m_lattice;
    double m_tolerance = 0.0;
    double m_slackX = 0.0;
    double m_slackY = 0.0;
    std::vector<double> m_changes;
    std::vector<Interval> m_intervals;
};

}  // namespace

double estimatedInsideNodes(const Boundary& boundary, const Lattice& lattice) {
    if (lattice.status != LatticeStatus::Ok || lattice.columns == 0 || lattice.rows == 0) return 0.0;
    if (boundary.size() < 3) return 0.0;
    const double rows = static_cast<double>(lattice.rows);
    const double bands = std::clamp(std::floor(kMostEdgeVisits / static_cast<double>(boundary.size())), 1.0, rows);
    const double rowsPerBand = std::ceil(rows / bands);
    BandColumns band(boundary, lattice);
    double nodes = 0.0;
    // Row offsets count up in 64-bit reals, as the walk's do, so each row's
    // y is the walk's own.
    for (double firstRow = 0.0; firstRow < rows; firstRow += rowsPerBand) {
        const double lastRow = std::min(firstRow + rowsPerBand, rows) - 1.0;
        const double top = lattice.top - lattice.spacing * firstRow;
        const double bottom = lattice.top - lattice.spacing * lastRow;
        nodes += (lastRow - firstRow + 1.0) * band.count(top, bottom);
    }
    return nodes;
}

std::uintmax_t gridRecordLength(const Lattice& lattice) {
    return numeric::FreeFormatLine().real64(lattice.left).real64(lattice.top).str().size() + 1;
}

}  // namespace kestro::gridfence
