#include "core/variogram/estimate_variogram.hpp"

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

bool onBound(const VariogramFitState& state, std::size_t slot) {
    const double value = state.P.values[slot];
    return value == state.lower.values[slot] || value == state.upper.values[slot];
}

}  // namespace

Refit applyRefitRule(VariogramFitState& state, const LagTable& table, std::int32_t MODTYP) {
    if (fit::hasShapeParameter(MODTYP)) return Refit::none;
    if (onBound(state, Slot::kA1)) {
        state.P.values[Slot::kA1] = table.dmax / kHeldRangeDivisor;
        state.MASK[Slot::kA1] = 1;
        return Refit::rangeHeld;
    }
    if (onBound(state, Slot::kC1)) {
        state.P.values[Slot::kC1] = kHeldSillShare * table.gmax;
        state.MASK[Slot::kC1] = 1;
        return Refit::sillHeld;
    }
    return Refit::none;
}

VariogramEstimate ESTIMATE_VARIOGRAM(std::span<const float> X, std::span<const float> Y,
                                     std::span<const float> Z, const VariogramOptions& options,
                                     VariogramFitState& state) {
    VariogramEstimate estimate;
    estimate.model = options.model;
    if (options.lags.NLAG > kMaxLagCount) {
        estimate.status = VariogramStatus::tooManyLags;
        return estimate;
    }
    estimate.table = EMPIRICAL_VARIOGRAM(X, Y, Z, options.lags, state.uniform);
    LagTable& table = estimate.table;
    if (table.size() < kFewestClassesToFit) {
        estimate.status = VariogramStatus::fewerThanFourClasses;
        return estimate;
    }

    const std::int32_t MODTYP = options.model.MODTYP;
    INITIAL_PARAMETERS(state, MODTYP, table);
    FitOutcome outcome = FIT_MODEL(state, table, MODTYP);
    if (outcome.termination == fit::MarqTermination::Finished) {
        estimate.refit = applyRefitRule(state, table, MODTYP);
        if (estimate.refit != Refit::none) outcome = FIT_MODEL(state, table, MODTYP);
    }
    if (outcome.termination != fit::MarqTermination::Finished) {
        estimate.status = VariogramStatus::fitStopped;
        estimate.stopRecord = outcome.stopRecord;
        return estimate;
    }
    estimate.P = state.P;
    estimate.RMSE = outcome.RMSE;
    estimate.RMSE32 = static_cast<float>(outcome.RMSE);

    if (options.plot != nullptr) {
        const float gammaLimit = kPlotVarianceMultiple * options.dataVariance;
        options.plot->PLOT_GAMMA(0.0, table.dmax, 0.0, static_cast<double>(gammaLimit), table.h,
                                 table.g, estimate.P, MODTYP);
    }

    fit::storeFitted(estimate.P, estimate.model);

    if (!options.local) {
        const std::vector<double> unitDivisors(table.h.size(), 1.0);
        VARIOGRAM_RESIDUALS(estimate.P, MODTYP, table.h, table.g, unitDivisors, table.fitted);
    }
    return estimate;
}

}  // namespace kestro::engine
