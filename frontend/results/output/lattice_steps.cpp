#include "frontend/results/output/lattice_steps.hpp"

#include <algorithm>
#include <cmath>

namespace kestro::frontend {

namespace {

// How far a gap between neighbouring columns may lie from their mean gap
// and still count as one step: the kriged output prints coordinates to three
// decimals, which moves a gap of 0.01 by up to a tenth.
constexpr double kStepTolerance = 0.1;

struct AxisSteps {
    bool single = false;  // one value only: no step of its own
    bool regular = false;
    double step = 0;
    std::size_t count = 0;  // distinct values
};

AxisSteps axisSteps(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    AxisSteps axis;
    axis.count = values.size();
    if (values.size() == 1) {
        axis.single = true;
        return axis;
    }
    if (values.size() < 2) return axis;
    const double mean = (values.back() - values.front()) / static_cast<double>(values.size() - 1);
    double smallest = mean;
    double largest = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double gap = values[i] - values[i - 1];
        smallest = std::min(smallest, gap);
        largest = std::max(largest, gap);
    }
    axis.regular = std::isfinite(mean) && mean > 0 && smallest >= mean * (1 - kStepTolerance) &&
                   largest <= mean * (1 + kStepTolerance);
    axis.step = largest;
    return axis;
}

}  // namespace

void LatticeFinder::add(double x, double y) {
    // A point that cannot be placed cannot be painted either.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    m_x.push_back(x);
    m_y.push_back(y);
}

std::optional<LatticeSteps> LatticeFinder::steps() const {
    const AxisSteps x = axisSteps(m_x);
    const AxisSteps y = axisSteps(m_y);
    if (x.regular && y.regular) return LatticeSteps{x.step, y.step, x.count, y.count};
    if (x.regular && y.single) return LatticeSteps{x.step, x.step, x.count, 1};
    if (x.single && y.regular) return LatticeSteps{y.step, y.step, 1, y.count};
    return std::nullopt;
}

}  // namespace kestro::frontend
