#pragma once
// The local quadratic trend of a neighbourhood (terms 1, x, y, x y, x^2, y^2)
// fitted by least squares, its residuals and the covariance of its
// coefficients; and the neighbourhood's variogram fitted to those residuals.
#include <cstdint>

#include "engine/core/kriging/neighbourhood_hooks.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"

namespace kestro::engine {

enum class TrendStatus {
    fitted,
    // Six neighbours or fewer leave no degree of freedom for the covariance.
    tooFewNeighbours,
    // The neighbours do not determine a quadratic surface (for example all
    // on one straight line).
    singular,
};

// Fits the trend to the neighbours' values. When it cannot be fitted the
// neighbourhood is kriged without it: the coefficients and the covariance
// are 0 and the residuals are the values themselves. trend.residuals must
// hold one entry per neighbour.
TrendStatus fitLocalTrend(const NeighbourhoodCopy& neighbours, LocalTrend& trend);

struct LocalTrendEstimate {
    TrendStatus trend = TrendStatus::fitted;
    VariogramEstimate variogram;  // of the residuals
};

// The trend, then the variogram of its residuals.
LocalTrendEstimate localTrendVariogram(const NeighbourhoodCopy& neighbours, LocalTrend& trend,
                                       const VariogramOptions& options, VariogramFitState& state);

}  // namespace kestro::engine
