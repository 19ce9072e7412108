#include "engine/core/plots/plot_map_point.hpp"

#include "engine/core/plots/axis_limits.hpp"
#include "engine/core/plots/tick_format.hpp"

namespace kestro::engine {

namespace {

// Disc half-sizes: the rectangle's size over 60, 100 or 200, smaller for
// maps of more columns.
constexpr float kCoarseDivisor = 60.0f;
constexpr float kMediumDivisor = 100.0f;
constexpr float kFineDivisor = 200.0f;
constexpr std::int32_t kCoarseColumns = 100;
constexpr std::int32_t kMediumColumns = 300;
// The colour range's nice limits: 11 tick values, asked for a range pulled
// in by one eleventh at each end so the limits stay near the given range.
constexpr std::int32_t kLegendTicks = 11;
// The legend: one ellipse per colour, half a unit wide, in a world of 1..255 x 1..5.
constexpr double kLegendYHigh = 5.0;
constexpr double kSwatchWidth = 0.5;
constexpr double kSwatchTop = 4.0;

float discDivisor(std::int32_t NCOL) {
    if (NCOL < kCoarseColumns) return kCoarseDivisor;
    if (NCOL < kMediumColumns) return kMediumDivisor;
    return kFineDivisor;
}

void niceColourRange(float& ZLO, float& ZHI) {
    const float d = (ZHI - ZLO) / static_cast<float>(kLegendTicks);
    // Bad input keeps the range as it was.
    double LO = ZLO, STEP = 0, HI = ZHI;
    std::int32_t flag = 0;
    axisLimits(static_cast<double>(ZLO + d), static_cast<double>(ZHI - d), kLegendTicks, LO, STEP,
               HI, flag);
    ZLO = static_cast<float>(LO);
    ZHI = static_cast<float>(HI);
}

void drawLegend(ui::GraphicsWindow& window, const ColourRamp& ramp, float ZLO, float ZHI) {
    setArea(window, kLegendArea);
    window.setWindow(1.0, 1.0, kRampSize, kLegendYHigh);
    for (int i = 1; i <= kRampSize; ++i) {
        window.setColour(ramp[static_cast<std::size_t>(i - 1)]);
        window.ellipse(i, 1.0, i + kSwatchWidth, kSwatchTop, true);
    }
    window.setColour(ui::Colour::palette(kBrightWhite));
    window.textAt(36, 57, tickText(ZLO));
    window.textAt(36, 88, tickText(ZHI));
}

void firstPoint(ui::GraphicsWindow& window, MapPlotState& state, float X1, float X2, float Y1,
                float Y2, float& ZLO, float& ZHI, std::int32_t NCOL) {
    state.frame = adjustedFrame(X1, X2, Y1, Y2);
    const float divisor = discDivisor(NCOL);
    state.rx = (X2 - X1) / divisor;
    state.ry = (Y2 - Y1) / divisor;
    niceColourRange(ZLO, ZHI);
    state.ramp = buildColourRamp();
    drawLegend(window, state.ramp, ZLO, ZHI);
    state.first = false;
}

}  // namespace

int mapColourIndex(float V, float ZLO, float ZHI) {
    float scaled = static_cast<float>(kRampSize) * (V - ZLO) / (ZHI - ZLO);
    // Clamped as a real first; a range of no width gives no number and colour 1.
    if (!(scaled >= 1.0f)) scaled = 1.0f;
    if (scaled > static_cast<float>(kRampSize)) scaled = static_cast<float>(kRampSize);
    return static_cast<int>(scaled);
}

void drawMapPoint(ui::GraphicsWindow& window, MapPlotState& state, float X1, float X2, float Y1,
                  float Y2, float PX, float PY, float V, float& ZLO, float& ZHI,
                  std::int32_t NCOL) {
    if (state.first) firstPoint(window, state, X1, X2, Y1, Y2, ZLO, ZHI, NCOL);
    setArea(window, kMapArea);
    setFrameWorld(window, state.frame);
    window.setColour(ui::Colour::palette(kYellow));
    drawFrame(window, state.frame);
    window.setColour(state.ramp[static_cast<std::size_t>(mapColourIndex(V, ZLO, ZHI) - 1)]);
    window.ellipse(PX - state.rx, PY - state.ry, PX + state.rx, PY + state.ry, true);
}

}  // namespace kestro::engine
