/*
 * Turns the parameters that stopped on a bound in a variogram estimate into paragraphs for the
 * reader. The estimate is only read: the refit comes first, then the stops left after the last
 * fit, then one closing piece of advice.
 */
#include "engine/core/variogram/fit_bounds_note.hpp"

#include "engine/fit/bound_stop_text.hpp"
#include "engine/fit/variogram_fit.hpp"

namespace kestro::engine {
namespace {

using Slot = fit::FittingVector;

}  // namespace

std::vector<std::string> fitBoundParagraphs(const VariogramEstimate& estimate, std::int32_t MODTYP) {
    std::vector<std::string> paragraphs;
    if (estimate.refitCause) {
        const bool range = estimate.refit == Refit::rangeHeld;
        // Any refit but rangeHeld is worded as a held sill, so refitCause must be set only
        // together with a real refit.
        const std::size_t held = range ? Slot::kA1 : Slot::kC1;
        paragraphs.push_back("In the variogram fit " + fit::boundStopText<Slot>(*estimate.refitCause, MODTYP) + ". So " +
                             fit::parameterName<Slot>(held, MODTYP) + " was held at " +
                             fit::parameterValueText(estimate.P.values[held]) +
                             (range ? " (the largest lag divided by 1.2)"
                                    : " (0.95 times the largest semivariance of the lags)") +
                             " and the other parameters were fitted again.");
    }
    for (const fit::BoundStop& stop : estimate.boundStops)
        paragraphs.push_back("The fitted " + fit::boundStopText<Slot>(stop, MODTYP) + ".");
    // With no bound reached the list stays empty, so the advice never stands alone.
    if (paragraphs.empty()) return paragraphs;
    paragraphs.push_back("The kriging uses the model as fitted. Another model, other lags (NLAG, HMAX) or "
                         "parameters of your own (JCOMVAR = 0) may suit the data better.");
    return paragraphs;
}

}  // namespace kestro::engine
