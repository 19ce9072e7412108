#include "frontend/workbench/plot/plot_scene.hpp"

#include <cmath>
#include <cstddef>
#include <optional>

#include "frontend/common/drawing/nice_scale.hpp"
#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"
#include "frontend/workbench/plot/mask_format.hpp"
#include "frontend/workbench/plot/plot_description.hpp"

namespace kestro::workbench {
namespace {

// Above this largest semivariance the axis ends at the value itself.
constexpr double kUnroundedAxisAbove = 10000.0;
// Margins and marks, in steps of the axis they lie along.
constexpr double kLeftMargin = 1.8, kRightMargin = 0.5, kTopMargin = 0.5, kBottomMargin = 1.0;
constexpr double kDiscRadius = 0.08;        // x steps; also the semivariance ticks' half length
constexpr double kDistanceTickHalf = 0.1;   // y steps
constexpr double kDistanceLabelDrop = 0.5;  // y steps below the axis
constexpr double kDistanceLabelShift = 0.95;   // x of a label, as a share of its tick's x
constexpr double kSemivarianceLabelLeft = 1.2; // x steps left of the axis
constexpr double kSemivarianceLabelLift = 1.02;
// Below this a distance label carries one decimal.
constexpr double kDecimalLabelsBelow = 10.0;

// An axis needs a positive largest value: without a table there is none.
std::optional<frontend::NiceScale> usableScale(double largest) {
    if (!(largest > 0.0)) return std::nullopt;
    std::optional<frontend::NiceScale> scale = frontend::niceScale(0.0, largest, kPlotTickCount);
    if (scale && !(scale->step > 0.0)) scale.reset();
    return scale;
}

void addLegend(PlotScene& scene, const PlotInput& input) {
    for (int i = 1; i <= kPairColourCount; ++i) scene.legend[static_cast<std::size_t>(i - 1)] = pairColour(i);
    if (input.fewestPairs <= input.mostPairs) {
        scene.fewestPairsText = maskFormat(input.fewestPairs, 0, 0);
        scene.mostPairsText = maskFormat(input.mostPairs, 0, 0);
    }
}

void addAxes(PlotScene& scene, const frontend::NiceScale& x, const frontend::NiceScale& y, double ymax) {
    const double dx = kDiscRadius * x.step, dy = kDistanceTickHalf * y.step;
    scene.axes.push_back({{x.minimum, y.minimum}, {x.maximum, y.minimum}});
    scene.axes.push_back({{x.minimum, y.minimum}, {x.minimum, ymax}});
    for (int i = 1; i < kPlotTickCount; ++i) {
        const double tx = x.minimum + i * x.step, ty = y.minimum + i * y.step;
        scene.ticks.push_back({{tx, y.minimum - dy}, {tx, y.minimum + dy}});
        scene.ticks.push_back({{x.minimum - dx, ty}, {x.minimum + dx, ty}});
    }
}

void addLabels(PlotScene& scene, const frontend::NiceScale& x, const frontend::NiceScale& y) {
    const double labelRow = y.minimum - kDistanceLabelDrop * y.step;
    scene.labels.push_back({{x.minimum, labelRow}, maskFormat(x.minimum, 1, 0)});
    for (int i = 2; i < kPlotTickCount; i += 2) {
        const double tx = x.minimum + i * x.step;
        scene.labels.push_back({{kDistanceLabelShift * tx, labelRow},
                                tx < kDecimalLabelsBelow ? maskFormat(tx, 1, 1) : maskFormat(tx, 0, 0, " ")});
    }
    scene.distanceFrom = scene.labels.front().text;
    scene.distanceTo = scene.labels.back().text;
    scene.labels.push_back({{x.minimum - x.step, y.minimum}, maskFormat(y.minimum, 1, 1)});
    scene.semivarianceFrom = scene.labels.back().text;
    for (int i = 2; i < kPlotTickCount; i += 2) {
        const double ty = y.minimum + i * y.step;
        // The scale's values are 32-bit, as its step table is: printed as
        // one prints (1.6, not 1.60000002384186).
        scene.labels.push_back({{x.minimum - kSemivarianceLabelLeft * x.step, kSemivarianceLabelLift * ty},
                                frontend::singleNumberText(static_cast<float>(ty))});
        // Above an axis that ends at the largest value itself the last
        // labels fall outside the picture.
        if (scene.labels.back().at.y <= scene.top) scene.semivarianceTo = scene.labels.back().text;
    }
}

void addDiscs(PlotScene& scene, const PlotInput& input, double radius) {
    if (input.table == nullptr) return;
    for (int j = 0; j < input.rows; ++j) {
        const auto row = static_cast<std::size_t>(j);
        const int index = pairColourIndex(input.table->pairs[row], input.fewestPairs, input.mostPairs);
        scene.discs.push_back({{input.table->h[row], input.table->gamma[row]}, radius, index, pairColour(index)});
    }
}

// A point where the model has no value takes the value of the point before
// it (0 for the first), so the curve goes on.
void addCurve(PlotScene& scene, const PlotInput& input, const frontend::NiceScale& x) {
    const double spacing = (x.maximum - x.minimum) / (kCurveSegments + 1);
    double previous = 0.0;
    for (int k = 0; k <= kCurveSegments; ++k) {
        const double distance = x.minimum + k * spacing;
        double value = variogramModel(input.p, distance, input.modelNumber);
        if (!std::isfinite(value)) value = previous;
        scene.curve.push_back({distance, value});
        previous = value;
    }
}

}  // namespace

PlotScene buildPlotScene(const PlotInput& input) {
    PlotScene scene;
    addLegend(scene, input);
    const std::optional<frontend::NiceScale> x = usableScale(input.extremes.h2);
    const std::optional<frontend::NiceScale> y = usableScale(input.extremes.g2);
    if (!x || !y) return scene;
    const double ymax = input.extremes.g2 > kUnroundedAxisAbove ? input.extremes.g2 : y->maximum;
    scene.hasAxes = true;
    scene.left = x->minimum - kLeftMargin * x->step;
    scene.top = ymax + kTopMargin * y->step;
    scene.right = x->maximum + kRightMargin * x->step;
    scene.bottom = y->minimum - kBottomMargin * y->step;
    addAxes(scene, *x, *y, ymax);
    addLabels(scene, *x, *y);
    addDiscs(scene, input, kDiscRadius * x->step);
    addCurve(scene, input, *x);
    scene.description = plotDescription(scene, input);
    return scene;
}

}  // namespace kestro::workbench
