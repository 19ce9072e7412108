#include "engine/core/variogram/fit_bounds_note.hpp"

#include <cstdio>

#include "engine/fit/variogram_fit.hpp"

namespace kestro::engine {
namespace {

using Slot = fit::FittingVector;

// The words below name the bounds of fit/variogram_fit.hpp.
static_assert(fit::kLowestSillShare == 1e-6 && fit::kLowestRangeShare == 1e-6, "\"a millionth\"");
static_assert(fit::kHighestSillMultiple == 1e6, "\"a million times\"");
static_assert(fit::kHighestRangeMultiple == 100.0, "\"100 times\"");

// A value in six significant digits: plain up to 999999.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

bool isSill(std::size_t slot, std::int32_t MODTYP) {
    return slot == Slot::kC0 || slot == Slot::kC1 || (fit::hasSecondStructure(MODTYP) && slot == Slot::kC2);
}
bool isRange(std::size_t slot, std::int32_t MODTYP) {
    return slot == Slot::kA1 || (fit::hasSecondStructure(MODTYP) && slot == Slot::kA2);
}

// Where the bound lies, in terms of the data.
std::string boundBasis(const fit::BoundStop& stop, std::int32_t MODTYP) {
    const bool second = fit::hasSecondStructure(MODTYP) && (stop.slot == Slot::kA2 || stop.slot == Slot::kC2);
    if (isSill(stop.slot, MODTYP)) {
        if (second && stop.upper) return "200 times the largest semivariance of the lags";
        return stop.upper ? "a million times the variance of the values" : "a millionth of the variance of the values";
    }
    if (isRange(stop.slot, MODTYP)) {
        if (second && stop.upper) return "500 times the largest lag";
        return stop.upper ? "100 times the extent of the data" : "a millionth of the extent of the data";
    }
    return stop.upper ? "the largest shape the fit allows" : "the smallest shape the fit allows";
}

// What a parameter on that bound tells of the variogram.
std::string meaning(const fit::BoundStop& stop, std::int32_t MODTYP) {
    if (stop.slot == Slot::kC0)
        return "the nugget alone takes up more than the values vary, so the fit found no spatial structure in the "
               "lags";
    if (isSill(stop.slot, MODTYP))
        return stop.upper ? "the variogram keeps rising over the lags without levelling off, so this sill is not "
                            "determined by the data"
                          : "this structure has vanished: the variogram is flat over the lags, all nugget";
    if (isRange(stop.slot, MODTYP))
        return stop.upper ? "the variogram does not level off within the data, so this range is not determined: "
                            "over the lags the model is nearly a straight line or a parabola"
                          : "the spatial correlation is shorter than the shortest lag, so this structure is "
                            "nugget at every lag";
    return stop.upper ? "the variogram is at least as smooth near the origin as this model's shape may go"
                      : "the variogram rises more steeply at the origin than this model's shape allows";
}

std::string stopText(const fit::BoundStop& stop, std::int32_t MODTYP) {
    return fit::parameterName<Slot>(stop.slot, MODTYP) + " stopped at its " + (stop.upper ? "upper" : "lower") +
           " bound, " + number(stop.bound) + " (" + boundBasis(stop, MODTYP) + "): " + meaning(stop, MODTYP);
}

}  // namespace

std::vector<std::string> fitBoundParagraphs(const VariogramEstimate& estimate, std::int32_t MODTYP) {
    std::vector<std::string> paragraphs;
    if (estimate.refitCause) {
        const bool range = estimate.refit == Refit::rangeHeld;
        const std::size_t held = range ? Slot::kA1 : Slot::kC1;
        paragraphs.push_back("In the variogram fit " + stopText(*estimate.refitCause, MODTYP) + ". So " +
                             fit::parameterName<Slot>(held, MODTYP) + " was held at " +
                             number(estimate.P.values[held]) +
                             (range ? " (the largest lag divided by 1.2)"
                                    : " (0.95 times the largest semivariance of the lags)") +
                             " and the other parameters were fitted again.");
    }
    for (const fit::BoundStop& stop : estimate.boundStops)
        paragraphs.push_back("The fitted " + stopText(stop, MODTYP) + ".");
    if (paragraphs.empty()) return paragraphs;
    paragraphs.push_back("The kriging uses the model as fitted. Another model, other lags (NLAG, HMAX) or "
                         "parameters of your own (JCOMVAR = 0) may suit the data better.");
    return paragraphs;
}

}  // namespace kestro::engine
