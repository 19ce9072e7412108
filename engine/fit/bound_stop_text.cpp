/*
 * Composes one sentence about a fitted parameter that ended on a bound: its name and value, where
 * the bound lies relative to the data, and what this says about the variogram. boundStopText joins
 * the parts; boundBasis and meaning choose their wording from the slot, the side of the bound and
 * whether the model has a second structure. Slots are resolved through the constants of the Vector
 * type, so the same words serve both parameter orders, and a slot that is neither sill nor range
 * is treated as the shape.
 */
#include "engine/fit/bound_stop_text.hpp"

#include <cstddef>
#include <cstdio>

#include "engine/fit/variogram_parameters.hpp"

namespace kestro::fit {
namespace {

// The words below name the bounds of variogram_fit.hpp.
static_assert(kLowestSillShare == 1e-6 && kLowestRangeShare == 1e-6, "\"a millionth\"");
// Changing one of these bounds stops the build until the words in boundBasis are changed with it.
static_assert(kHighestSillMultiple == 1e6, "\"a million times\"");
static_assert(kHighestRangeMultiple == 100.0, "\"100 times\"");

// C2 counts as a sill just for models with a second structure; otherwise its slot falls through to
// the shape wording. The nugget C0 is included because its bounds are shares of the same variance.
template <class Vector>
bool isSill(std::size_t slot, std::int32_t modelCode) {
    return slot == Vector::kC0 || slot == Vector::kC1 || (hasSecondStructure(modelCode) && slot == Vector::kC2);
}

template <class Vector>
bool isRange(std::size_t slot, std::int32_t modelCode) {
    return slot == Vector::kA1 || (hasSecondStructure(modelCode) && slot == Vector::kA2);
}

// Where the bound lies, in terms of the data.
template <class Vector>
std::string boundBasis(const BoundStop& stop, std::int32_t modelCode) {
    // The second structure has upper bounds of its own, measured on the lag table; its lower
    // bounds share the wording of the first.
    const bool second = hasSecondStructure(modelCode) && (stop.slot == Vector::kA2 || stop.slot == Vector::kC2);
    if (isSill<Vector>(stop.slot, modelCode)) {
        if (second && stop.upper) return "200 times the largest semivariance of the lags";
        return stop.upper ? "a million times the variance of the values" : "a millionth of the variance of the values";
    }
    if (isRange<Vector>(stop.slot, modelCode)) {
        if (second && stop.upper) return "500 times the largest lag";
        return stop.upper ? "100 times the extent of the data" : "a millionth of the extent of the data";
    }
    return stop.upper ? "the largest shape the fit allows" : "the smallest shape the fit allows";
}

// What a parameter on that bound tells of the variogram. A structure of a
// double model speaks only for itself: the other one still varies.
template <class Vector>
std::string meaning(const BoundStop& stop, std::int32_t modelCode) {
    const bool twoStructures = hasSecondStructure(modelCode);
    // Must come before the sill test, which would also accept C0 and describe the nugget as a
    // structure.
    if (stop.slot == Vector::kC0)
        return "the nugget alone takes up more than the values vary, so the fit found no spatial structure in the "
               "lags";
    if (isSill<Vector>(stop.slot, modelCode)) {
        if (stop.upper)
            return "the variogram keeps rising over the lags without levelling off, so this sill is not determined "
                   "by the data";
        return twoStructures ? "this structure has vanished: over the lags the variogram is the nugget and the "
                               "other structure alone"
                             : "this structure has vanished: the variogram is flat over the lags, all nugget";
    }
    if (isRange<Vector>(stop.slot, modelCode)) {
        // A1 and A2 share these texts, since either structure of a double model may be the one
        // that stopped.
        if (twoStructures)
            return stop.upper ? "this structure does not level off within the data, so its range is not "
                                "determined: over the lags it is nearly a straight line or a parabola"
                              : "this structure's correlation is shorter than the shortest lag, so it is nugget "
                                "at every lag";
        return stop.upper ? "the variogram does not level off within the data, so this range is not determined: "
                            "over the lags the model is nearly a straight line or a parabola"
                          : "the spatial correlation is shorter than the shortest lag, so this structure is "
                            "nugget at every lag";
    }
    return stop.upper ? "the variogram is at least as smooth near the origin as this model's shape may go"
                      : "the variogram rises more steeply at the origin than this model's shape allows";
}

}  // namespace

std::string parameterValueText(double value) {
    char text[32];
    // Six significant digits fit the buffer with room for sign and exponent: 140597.3 gives
    // 140597, 1234567 gives 1.23457e+06.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

template <class Vector>
std::string boundStopText(const BoundStop& stop, std::int32_t modelCode) {
    return parameterName<Vector>(stop.slot, modelCode) + " stopped at its " + (stop.upper ? "upper" : "lower") +
           " bound, " + parameterValueText(stop.bound) + " (" + boundBasis<Vector>(stop, modelCode) +
           "): " + meaning<Vector>(stop, modelCode);
}

// The two orders the programs fit in.
template std::string boundStopText<FittingVector>(const BoundStop&, std::int32_t);
// The template's body is visible in this source alone, so a further parameter order needs its own
// line here or its callers will not link.
template std::string boundStopText<ModelParameters>(const BoundStop&, std::int32_t);

}  // namespace kestro::fit
