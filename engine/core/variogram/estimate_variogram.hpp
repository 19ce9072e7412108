#pragma once
// Estimation and fit of the variogram of a set of points: the global
// variogram once per run, or the variogram of each neighbourhood in local
// mode. Nothing here prints; the caller reports and stops.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/plots/variogram_plot.hpp"
#include "engine/core/variogram/empirical_variogram.hpp"
#include "engine/core/variogram/model_fit.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

struct VariogramOptions {
    LagOptions lags;
    // The model code and the current values of the parameters the fit does not replace.
    fit::ModelSettings model;
    bool local = false;       // a neighbourhood's variogram: no fitted column
    float dataVariance = 0;   // sets the plot's gamma range
    VariogramPlot* plot = nullptr;  // set when variogram plots are on
};

enum class VariogramStatus {
    ok,
    fewerThanFourClasses,  // too few lag classes hold two pairs
    tooManyLags,           // NLAG above kMaxLagCount
    fitStopped,            // the fitter printed a fatal record
};

// Which parameter the one refit held, if any.
enum class Refit { none, rangeHeld, sillHeld };

struct VariogramEstimate {
    VariogramStatus status = VariogramStatus::ok;
    fit::LagTable table;
    std::vector<double> fitted;       // the model at every h of the table; global variogram only
    fit::FittingVector P;             // the fitting vector at the end
    fit::ModelSettings model;         // options.model with the fitted values (32-bit)
    double RMSE = kRmseUnavailable;
    float RMSE32 = static_cast<float>(kRmseUnavailable);  // as the parameter file keeps it
    Refit refit = Refit::none;
    std::optional<fit::BoundStop> refitCause;  // the first fit's A1 or C1 on a bound, when refitted
    std::vector<fit::BoundStop> boundStops;    // free parameters on a bound after the last fit
    fit::DataScale scale;                      // of the points, which the bounds followed
    std::string stopRecord;           // the fitter's record when status is fitStopped
};

// Models 1-4, 8 and 9 get at most one refit: when A1 ended on a bound, A1 is
// held at dmax / 1.2; otherwise when C1 ended on a bound, C1 is held at
// 0.95 gmax. Sets P and MASK for the refit and says which, or none.
Refit applyRefitRule(VariogramFitState& state, const fit::LagTable& table, std::int32_t MODTYP);

// The whole estimate for the points X, Y (coordinates less the false origin)
// and values Z. `state` is the caller's for the run.
VariogramEstimate estimateVariogram(std::span<const float> X, std::span<const float> Y,
                                    std::span<const float> Z, const VariogramOptions& options,
                                    VariogramFitState& state);

}  // namespace kestro::engine
