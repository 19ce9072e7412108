/*
 * Draws one variogram plot into its pixel area, clearing what stood there. The first call picks
 * both axes from the given maxima, asking for ranges from 0 whatever minima are passed, and keeps
 * them in the state; later calls reuse them. Ticks, data squares and curve share one world window
 * built from those axes, so the axes have to be set before anything is drawn.
 */
#include "engine/core/plots/plot_gamma.hpp"

#include <algorithm>

#include "engine/core/plots/axis_limits.hpp"
#include "engine/core/plots/plot_areas.hpp"
#include "engine/core/plots/plot_colours.hpp"
#include "engine/core/plots/tick_format.hpp"
#include "engine/fit/model_gamma.hpp"
#include "platform/numeric/edit_format.hpp"

namespace kestro::engine {

namespace {

// Eleven tick values make ten intervals, so this and kTickIntervals must change together or the
// marks leave the axis steps.
constexpr std::int32_t kAxisTicks = 11;
// The axes reach a tenth beyond the largest distance and gamma asked for.
constexpr double kAxisHeadroom = 1.1;
constexpr int kTickIntervals = 10;
// Tick marks and data squares: a tenth of a tick interval, wider in x so
// they look square in the area.
constexpr double kMarkFraction = 0.1;
constexpr double kMarkAspect = 1.14;
// The model curve: this many segments of xhi / (kCurveSegments + 1).
constexpr int kCurveSegments = 50;
// Below this the distance axis's right end gets two decimals.
constexpr double kSmallDistance = 5.0;

// An XMAX of 100 asks for 0..110 and gives 0..120 in steps of 12. A maximum of 0 is widened to 1,
// so the axis still has a width.
void setAxes(PlotGammaState& state, double XMAX, double YMAX) {
    std::int32_t flag = 0;
    axisLimits(0.0, kAxisHeadroom * XMAX, kAxisTicks, state.xlo, state.xstep, state.xhi, flag);
    axisLimits(0.0, kAxisHeadroom * YMAX, kAxisTicks, state.ylo, state.ystep, state.yhi, flag);
    state.first = false;
}

void drawLabels(ui::GraphicsWindow& window, const PlotGammaState& s) {
    window.textAt(15, 1, "Gamma");
    window.textAt(28, 1, numeric::formatF(s.ylo, 10, 1));
    window.textAt(4, 1, tickText(s.yhi));
    window.textAt(30, 27, "Distance");
    window.textAt(29, 2, numeric::formatF(s.xlo, 10, 1));
    window.textAt(29, 48, numeric::formatF(s.xhi, 10, s.xhi < kSmallDistance ? 2 : 1));
}

void drawAxes(ui::GraphicsWindow& window, const PlotGammaState& s, double tx, double ty) {
    window.moveTo(s.xlo, s.ylo);
    window.lineTo(s.xhi, s.ylo);
    window.lineTo(s.xhi, s.yhi);
    window.lineTo(s.xlo, s.yhi);
    window.lineTo(s.xlo, s.ylo);
    const double sx = (s.xhi - s.xlo) / kTickIntervals;
    const double sy = (s.yhi - s.ylo) / kTickIntervals;
    // Stops one short of the far end, where the frame's own side stands: axes of 0..120 get marks
    // at 0, 12 and so on up to 108.
    for (int i = 0; i < kTickIntervals; ++i) {
        const double x = s.xlo + i * sx;
        window.moveTo(x, s.ylo - ty);
        window.lineTo(x, s.ylo + ty);
    }
    for (int i = 0; i < kTickIntervals; ++i) {
        const double y = s.ylo + i * sy;
        window.moveTo(s.xlo - tx, y);
        window.lineTo(s.xlo + tx, y);
    }
}

void drawCurve(ui::GraphicsWindow& window, const PlotGammaState& s, const fit::FittingVector& P,
               std::int32_t MODTYP) {
    // Dividing by one more than the segment count keeps the last point inside the axis: from 0 to
    // 120 the step is about 2.35 and the curve ends near 117.6.
    const double step = s.xhi / (kCurveSegments + 1);
    double x = s.xlo;
    window.moveTo(x, fit::modelGamma64(P, x, MODTYP));
    for (int i = 0; i < kCurveSegments; ++i) {
        x += step;
        const double gamma = fit::modelGamma64(P, x, MODTYP);
        // A point beyond the axes (or no value) is skipped; the pen stays.
        if (x <= s.xhi && gamma <= s.yhi) window.lineTo(x, gamma);
    }
}

}  // namespace

void drawVariogramPlot(ui::GraphicsWindow& window, PlotGammaState& state, double /*XMIN*/, double XMAX,
                       double /*YMIN*/, double YMAX, std::span<const double> H, std::span<const double> G,
                       const fit::FittingVector& P, std::int32_t MODTYP) {
    if (state.first) setAxes(state, XMAX, YMAX);
    const PlotGammaState& s = state;

    setArea(window, kVariogramArea);
    // One tick interval of margin on each side: axes of 0..120 in steps of 12 give a window of
    // -12..132, which leaves room for marks and squares that straddle the axes.
    window.setWindow(s.xlo - s.xstep, s.ylo - s.ystep, s.xhi + s.xstep, s.yhi + s.ystep);
    window.clearViewport();
    window.setColour(ui::Colour::palette(kBrightWhite));
    drawLabels(window, s);

    const double tx = kMarkAspect * (s.xhi - s.xlo) / kTickIntervals * kMarkFraction;
    const double ty = (s.yhi - s.ylo) / kTickIntervals * kMarkFraction;
    drawAxes(window, s, tx, ty);

    // Spans of unequal length are cut to the shorter. Only a square's centre is tested, so one
    // near the upper end may reach into the margin.
    const std::size_t classes = std::min(H.size(), G.size());
    for (std::size_t j = 0; j < classes; ++j)
        if (H[j] <= s.xhi && G[j] <= s.yhi)
            window.rectangle(H[j] - tx, G[j] - ty, H[j] + tx, G[j] + ty, false);

    window.setColour(ui::Colour::palette(kLightGreen));
    drawCurve(window, s, P, MODTYP);
}

}  // namespace kestro::engine
