#pragma once
// What the kriging estimator hands to the neighbourhood plot and to the local
// variogram fit whenever it builds a new kriging system, and what it takes back.
#include <array>
#include <cstdint>
#include <span>

#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

// The neighbours' coordinates and values (the values as kriged: centred for
// simple kriging, logarithms for a lognormal run), in neighbour order.
struct NeighbourhoodCopy {
    std::span<const float> x;
    std::span<const float> y;
    std::span<const float> z;
    std::size_t size() const { return z.size(); }
};

// Terms of the local trend surface, in this order: 1, x, y, x y, x^2, y^2.
inline constexpr std::size_t kTrendTerms = 6;

// The local quadratic trend of a neighbourhood, filled by the local fit: the
// estimator krigs the residuals and adds the trend and its variance back.
struct LocalTrend {
    std::array<double, kTrendTerms> coefficients{};
    // Covariance of the coefficients, by columns (k + j * kTrendTerms).
    std::array<double, kTrendTerms * kTrendTerms> covariance{};
    // One residual per neighbour, in neighbour order.
    std::span<float> residuals;
};

struct LocalFit {
    // False when the neighbourhood gave no model; the point then fails and
    // the hook keeps what it needs to tell the run why.
    bool fitted = false;
    fit::ModelSettings model;
};

// Work the estimator leaves to others at each new neighbourhood. Both are
// called before the new system is built; neither is called for a point whose
// neighbourhood is unchanged.
class NeighbourhoodHooks {
public:
    virtual ~NeighbourhoodHooks() = default;
    // Map plot only: draw the point and its neighbours.
    virtual void plotNeighbourhood(float XP, float YP, const NeighbourhoodCopy& neighbours) = 0;
    // Local variogram only: the model fitted to this neighbourhood; with a
    // trend (non-null `trend`), fitted to the residuals of the trend it stores there.
    virtual LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) = 0;
};

}  // namespace kestro::engine
