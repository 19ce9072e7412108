/*
 * Fits a variogram model to the lag classes of the data and, where the range or sill ends on a
 * bound, fits once more with that parameter held. Data flows from the scale to the lag table, then
 * through starting parameters and the fit into the returned estimate. The fit's working state
 * lives in VariogramFitState, which is shared by the steps and altered by them, so results are
 * copied out of it only after the last fit. Early returns leave the reason in the status.
 */
#include "engine/core/variogram/estimate_variogram.hpp"

#include <cstddef>

namespace kestro::engine {

namespace {

using Slot = fit::FittingVector;

// A range held on refit: this share of the largest lag (the 32-bit 1.2).
constexpr double kHeldRangeDivisor = static_cast<double>(1.2f);
// A sill held on refit: this share of the largest gamma value (the 32-bit 0.95).
constexpr double kHeldSillShare = static_cast<double>(0.95f);
// The plot's gamma axis reaches this many times the data variance.
constexpr float kPlotVarianceMultiple = 3.0f;

// Exact equality is meant: a value merely close to a bound does not count.
bool onBound(const VariogramFitState& state, std::size_t slot) {
    const double value = state.setup.P.values[slot];
    return value == state.setup.lower.values[slot] || value == state.setup.upper.values[slot];
}

}  // namespace

// Holds at most one parameter, and the range is tested first, so the sill is left free when both
// sit on a bound. For dmax = 12 the range is held at about 10; for gmax = 2 the sill is held at
// about 1.9. Models with a shape parameter are not refitted.
Refit applyRefitRule(VariogramFitState& state, const fit::LagTable& table, std::int32_t MODTYP) {
    if (fit::hasShapeParameter(MODTYP)) return Refit::none;
    if (onBound(state, Slot::kA1)) {
        state.setup.P.values[Slot::kA1] = table.dmax / kHeldRangeDivisor;
        state.setup.MASK[Slot::kA1] = 1;
        return Refit::rangeHeld;
    }
    if (onBound(state, Slot::kC1)) {
        state.setup.P.values[Slot::kC1] = kHeldSillShare * table.gmax;
        state.setup.MASK[Slot::kC1] = 1;
        return Refit::sillHeld;
    }
    return Refit::none;
}

VariogramEstimate estimateVariogram(std::span<const float> X, std::span<const float> Y,
                                    std::span<const float> Z, const VariogramOptions& options,
                                    VariogramFitState& state) {
    VariogramEstimate estimate;
    estimate.model = options.model;
    // Tested before binning, because empiricalVariogram answers too many lags with an empty table,
    // which would be reported as too few classes.
    if (options.lags.NLAG > kMaxLagCount) {
        estimate.status = VariogramStatus::tooManyLags;
        return estimate;
    }
    estimate.scale = fit::dataScale(X, Y, Z);
    LagOptions lags = options.lags;
    // Overrides whatever the caller put in the lag options, so the weights are measured against
    // the variance of these same values.
    lags.valueVariance = estimate.scale.variance;
    estimate.table = empiricalVariogram(X, Y, Z, lags, state.uniform);
    const fit::LagTable& table = estimate.table;
    if (table.size() < kFewestClassesToFit) {
        estimate.status = VariogramStatus::fewerThanFourClasses;
        return estimate;
    }

    const std::int32_t MODTYP = options.model.MODTYP;
    initialiseParameters(state, MODTYP, table, estimate.scale);
    FitOutcome outcome = fitModel(state, table, MODTYP);
    if (outcome.status.finished()) {
        // Collected before the refit rule runs, because the rule moves the parameter off its bound
        // and the cause could no longer be found.
        const std::vector<fit::BoundStop> firstStops = fit::parametersOnBounds(state.setup);
        estimate.refit = applyRefitRule(state, table, MODTYP);
        if (estimate.refit != Refit::none) {
            const std::size_t held = estimate.refit == Refit::rangeHeld ? Slot::kA1 : Slot::kC1;
            for (const fit::BoundStop& stop : firstStops)
                if (stop.slot == held) estimate.refitCause = stop;
            // Starts from the state the first fit left, with the held value replaced; the
            // parameters are not initialised again.
            outcome = fitModel(state, table, MODTYP);
        }
    }
    // Covers both fits: a refit that stops ends here too, and estimate.refit then still tells that
    // one was tried.
    if (!outcome.status.finished()) {
        estimate.status = VariogramStatus::fitStopped;
        estimate.stopRecord = outcome.status.message;
        return estimate;
    }
    estimate.P = state.setup.P;
    estimate.boundStops = fit::parametersOnBounds(state.setup);
    estimate.RMSE = outcome.RMSE;
    estimate.RMSE32 = static_cast<float>(outcome.RMSE);

    if (options.plot != nullptr) {
        const float gammaLimit = kPlotVarianceMultiple * options.dataVariance;
        options.plot->plotVariogram(0.0, table.dmax, 0.0, static_cast<double>(gammaLimit), table.h,
                                    table.g, estimate.P, MODTYP);
    }

    fit::storeFitted(estimate.P, estimate.model);

    // The fitted values are copied only for a variogram that is not local; for a local one this
    // list is left unfilled.
    if (!options.local) estimate.fitted.assign(outcome.fitted.begin(), outcome.fitted.end());
    return estimate;
}

}  // namespace kestro::engine
