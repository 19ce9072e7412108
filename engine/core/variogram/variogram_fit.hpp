#pragma once
// The weighted least-squares fit of a variogram model to a lag table.
#include <cstdint>
#include <span>
#include <string>

#include "core/variogram/empirical_variogram.hpp"
#include "core/variogram/initial_parameters.hpp"
#include "fit/marq.hpp"
#include "fit/variogram_parameters.hpp"

namespace kestro::engine {

// RMSE of a fit whose weighted sum of squares lies outside (1e-11, 1e11).
inline constexpr double kRmseUnavailable = 999.0;

// The residual routine of the fit: F(j) := the model at h(j) from X, and the
// weighted sum of squares ((F(j) - Y(j)) / YSIG(j))^2 over the m classes,
// which it returns.
double VARIOGRAM_RESIDUALS(const fit::FittingVector& X, std::int32_t MODTYP, std::span<const double> h,
                           std::span<const double> Y, std::span<const double> YSIG, std::span<double> F);

struct FitOutcome {
    fit::MarqTermination termination = fit::MarqTermination::Finished;
    double RMSE = kRmseUnavailable;
    // The fitter's fatal record when termination is not Finished.
    std::string stopRecord;
};

// Fits state.P (start values, bounds and mask as set) to the table's classes
// with weights w; the result replaces state.P. The table must hold at least
// one class.
FitOutcome FIT_MODEL(VariogramFitState& state, const LagTable& table, std::int32_t MODTYP);

}  // namespace kestro::engine
