#pragma once
// The prediction and its standard error at one point from its neighbourhood:
// ordinary (variogram form with the unbiasedness border) or simple
// (covariance form) kriging, punctual or over a block, with the run's
// variogram or one fitted in each neighbourhood. The inverse of the kriging
// matrix is kept and reused while the neighbourhood does not change.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/kriging/neighbourhood_hooks.hpp"
#include "engine/core/kriging/pair_gamma_cache.hpp"
#include "engine/core/kriging/point_gamma.hpp"

namespace kestro::engine {

// The run's kriging switches and values, fixed for the run.
struct KrigingOptions {
    bool ordinary = true;    // JORDKRG; off: simple kriging
    bool punctual = true;    // JPNTKRG; off: blocks of XSIDE x YSIDE
    float XSIDE = 0;
    float YSIDE = 0;
    float MEAN = 0;          // added back to a simple-kriging prediction
    bool local = false;      // JLOCKRG: a variogram fitted in each neighbourhood
    bool lognormal = false;  // LOGNORM: back-transform of the prediction
    bool trend = false;      // ITREND: local quadratic trend (with a local variogram only)
    bool convex = false;     // ICONVEX: remove negative weights
    bool map = false;        // JIMAP: plot each new neighbourhood
    float SIGSQR = 0;        // its magnitude is the measurement-error variance
};

struct KrigeResult {
    float ZEST = 0;
    float SE = 0;
    // 0 on success; a positive value is the zero pivot of a singular system;
    // the negative codes below name the other reasons a point fails.
    std::int32_t INFO = 0;
    // The kriging variance came out negative (rounding in the system) and
    // was taken as 0: the standard error 0 is not a sure one.
    bool negativeVariance = false;
};

// NUM outside 1..MAXPTS, a list shorter than NUM, or a point number outside the data.
inline constexpr std::int32_t kBadNeighbourhood = -2;
// Simple kriging needs a covariance, so a variogram that levels off.
inline constexpr std::int32_t kNoSillForSimpleKriging = -3;
// A local variogram was asked for and the neighbourhood gave none (or there is no fit to call).
inline constexpr std::int32_t kLocalVariogramFailed = -4;

// The system's solution cannot be trusted at the precision of its entries
// (its condition number is above kLargestTrustedCondition).
inline constexpr std::int32_t kIllConditioned = -5;

// The largest condition number of a kriging system that is solved: 2^24,
// the reciprocal of the 32-bit unit roundoff u. The variogram values that
// fill the system are 32-bit reals, each off by up to u of itself, and the
// weights' relative error is bounded by about the condition times u. That is
// a worst case, often not reached; but from 1/u on the bound no longer
// vouches for even the first digit of a weight, and entries within their own
// rounding of the given ones make a singular system. Such a system is
// refused rather than answered with weights nothing vouches for. (The
// condition is the 1-norm one after the variogram block is divided by its
// largest value.) Sound systems stay far below: about 3E4 with a nugget of
// 1% of the sill, 2E4 for the example field, while a Gaussian model without
// nugget gives 1E9 to 1E13.
inline constexpr double kLargestTrustedCondition = 16777216.0;

// The finest block discretisation that a negative block variance may raise NEST to.
inline constexpr std::int32_t kFinestNest = 20;
// How much NEST grows each time a block variance comes out negative.
inline constexpr std::int32_t kNestGrowth = 4;

class KrigingEstimator {
public:
    // MAXPTS as adjusted to the data (at most one more than the most
    // neighbours); every array is sized here, once.
    KrigingEstimator(std::int32_t MAXPTS, const PointGammaSettings& pointGamma);

    // Krigs (XP, YP) from the NUM neighbours LIST (0-based positions in X, Y,
    // Z). Z holds the values as kriged: centred for simple kriging,
    // logarithms for a lognormal run. With CHANGED false and a valid inverse
    // for the same number of neighbours, LIST must be in the order of the
    // call that built it. BVAR (the block's own average variogram value) and
    // NEST may be updated here for the rest of the run. `hooks` may be null
    // when neither the map plot nor a local variogram is on.
    KrigeResult krigePoint(std::span<const float> X, std::span<const float> Y,
                           std::span<const float> Z, float XP, float YP, bool CHANGED,
                           std::int32_t NUM, std::span<const std::int32_t> LIST,
                           const KrigingOptions& options, float& BVAR, std::int32_t& NEST,
                           NeighbourhoodHooks* hooks = nullptr);

    // The model in use: the run's, or the last neighbourhood's local fit.
    const PointGammaSettings& pointGamma() const { return m_pointGamma; }
    // The data weights of the last point kriged (after any correction).
    std::span<const double> weights() const {
        return {m_weights.data(), static_cast<std::size_t>(m_lastCount)};
    }
    // Systems factorised so far, to show when an inverse is reused.
    std::int64_t factorisations() const { return m_factorisations; }
    // Calls that set up a new system (refitting a local variogram), whether or
    // not it could be factorised.
    std::int64_t rebuilds() const { return m_rebuilds; }
    // The scaled 1-norm condition number of the last system inverted, kept or refused.
    double condition() const { return m_condition; }
    std::int32_t MAXPTS() const { return m_maxNeighbours; }

private:
    bool validNeighbourhood(std::size_t dataSize, std::int32_t NUM,
                            std::span<const std::int32_t> LIST) const;
    // Copy, plot and local fit for a new neighbourhood; 0 or a failure code.
    std::int32_t prepareNeighbourhood(std::span<const float> X, std::span<const float> Y,
                                      std::span<const float> Z, float XP, float YP,
                                      std::int32_t NUM, std::span<const std::int32_t> LIST,
                                      const KrigingOptions& options, float& BVAR, std::int32_t NEST,
                                      NeighbourhoodHooks* hooks);
    // Builds, factorises and inverts the system; 0 or the failure code.
    std::int32_t buildInverse(std::span<const float> X, std::span<const float> Y, std::int32_t NUM,
                              std::span<const std::int32_t> LIST, const KrigingOptions& options);
    void buildRightHandSide(std::span<const float> X, std::span<const float> Y, float XP,
                            float YP, std::int32_t NUM, std::span<const std::int32_t> LIST,
                            const KrigingOptions& options, std::int32_t NEST);
    void solveWeights(std::int32_t order);
    double& matrix(std::int32_t row, std::int32_t column) {
        return m_matrix[static_cast<std::size_t>(row) +
                        static_cast<std::size_t>(column) * static_cast<std::size_t>(m_leading)];
    }

    PointGammaSettings m_pointGamma;
    std::int32_t m_maxNeighbours = 1;
    std::int32_t m_leading = 2;  // order capacity: MAXPTS plus the border

    // The kriging matrix by columns; after a successful build, the full inverse.
    std::vector<double> m_matrix;
    std::vector<std::int32_t> m_pivots;
    std::vector<double> m_work;
    std::vector<double> m_columnSums;  // scratch of the condition number
    std::vector<double> m_rightHandSide;  // B
    std::vector<double> m_weights;        // W
    // Variogram values from each neighbour to the point (or block).
    std::vector<double> m_pointGammas;
    // Variogram values between the neighbours, kept for the next system.
    PairGammaCache m_pairGammas;

    std::vector<float> m_copyX, m_copyY, m_copyZ;
    std::vector<float> m_residuals;
    LocalTrend m_trend;

    // What the stored inverse was built for.
    bool m_inverseValid = false;
    std::int32_t m_builtCount = 0;
    bool m_builtOrdinary = true;
    double m_sill = 0;  // simple kriging's C(0) from the model the inverse was built with

    double m_condition = 0;  // of the last system inverted, kept or refused
    std::int32_t m_lastCount = 0;
    std::int64_t m_factorisations = 0;
    std::int64_t m_rebuilds = 0;
};

}  // namespace kestro::engine
