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
    // The data's range in the units the results are written in (for a
    // lognormal run, of the values before their logarithms): the results
    // are right to kResultTolerance of it.
    double valueRange = 1.0;
    // Off: the 32-bit results stand wherever the 32-bit system can be
    // inverted, as they did before the check (for tests that compare).
    bool checkRounding = true;
};

// The data's and the prediction point's coordinates in 64 bits, less the
// same false origin as the 32-bit ones (which are these rounded).
struct FullCoordinates {
    std::span<const double> X, Y;
    double XP = 0, YP = 0;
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
    // The results come from the system of 64-bit values: those of 32-bit
    // values were not sure to the tolerance.
    bool solved64 = false;
};

// NUM outside 1..MAXPTS, a list shorter than NUM, or a point number outside the data.
inline constexpr std::int32_t kBadNeighbourhood = -2;
// Simple kriging needs a covariance, so a variogram that levels off.
inline constexpr std::int32_t kNoSillForSimpleKriging = -3;
// A local variogram was asked for and the neighbourhood gave none (or there is no fit to call).
inline constexpr std::int32_t kLocalVariogramFailed = -4;

// The system's solution cannot be trusted even from 64-bit entries (its
// condition number is above kLargestTrustedCondition64).
inline constexpr std::int32_t kIllConditioned = -5;

// Every prediction and standard error written is right to this part of the
// data's range (KrigingOptions::valueRange), or its point fails.
inline constexpr double kResultTolerance = 1E-4;

// The variogram values of a system are 32-bit reals; each one's error (its
// 64-bit value from 64-bit coordinates, less it) is known. The results of the
// 32-bit system are kept where the first-order change of the results under
// those errors (one product with the inverse already formed), with a bound on
// what the first order leaves out, stays within kResultTolerance; elsewhere
// the point is solved again from 64-bit values. The bound asks that the
// errors move the system by less than this part of itself (the scaled norm of
// the inverse times that of the errors): beyond it every point of the
// neighbourhood is solved from 64-bit values. Sound systems stay near 1E-3
// (a condition of 2E4 times errors of about 1E-7 of the largest value).
inline constexpr double kFirstOrderLimit = 1.0 / 16.0;

// The largest condition number of a system of 64-bit values that is solved:
// its weights' relative error may reach the condition times the values'
// errors (a few units of 2^-53, taken as 16 here), which at 2^36 is 1E-4, the
// results' tolerance. The 32-bit values' own limit would be 2^24 times
// smaller. (The condition is the 1-norm one after the variogram block is
// divided by its largest value.) A Gaussian model without nugget gives 1E9 to
// 1E13 with 100 neighbours; with a nugget of 0.001% of the sill, about 3E7.
inline constexpr double kLargestTrustedCondition64 = 68719476736.0;  // 2^36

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
    // when neither the map plot nor a local variogram is on. `full` gives the
    // coordinates in 64 bits; without it the 32-bit ones stand for them.
    KrigeResult krigePoint(std::span<const float> X, std::span<const float> Y,
                           std::span<const float> Z, float XP, float YP, bool CHANGED,
                           std::int32_t NUM, std::span<const std::int32_t> LIST,
                           const KrigingOptions& options, float& BVAR, std::int32_t& NEST,
                           NeighbourhoodHooks* hooks = nullptr, const FullCoordinates* full = nullptr);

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
    // The scaled 1-norm condition number of the last system of 32-bit values inverted.
    double condition() const { return m_condition; }
    // The same of the last system of 64-bit values inverted, kept or refused.
    double condition64() const { return m_condition64; }
    // Systems of 64-bit values factorised so far.
    std::int64_t factorisations64() const { return m_factorisations64; }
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
    std::int32_t buildInverse(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                              std::int32_t NUM, std::span<const std::int32_t> LIST, const KrigingOptions& options,
                              const FullCoordinates* full);
    void buildRightHandSide(std::span<const float> X, std::span<const float> Y, float XP,
                            float YP, std::int32_t NUM, std::span<const std::int32_t> LIST,
                            const KrigingOptions& options, std::int32_t NEST);
    void solveWeights(std::int32_t order);
    // The 32-bit results of the point from the stored inverse.
    KrigeResult krigeFrom32(std::span<const float> Z, float XP, float YP, std::int32_t NUM,
                            std::span<const std::int32_t> LIST, const KrigingOptions& options, float& BVAR,
                            std::int32_t& NEST);

    // The rounding of the 32-bit values and the 64-bit system (kriging_rounding.cpp).
    // After the 32-bit inverse: whether the first-order estimate may stand
    // for this neighbourhood; if so its per-neighbourhood parts are ready.
    bool prepareRoundingEstimate(std::span<const float> Z, std::int32_t NUM, std::span<const std::int32_t> LIST,
                                 const KrigingOptions& options, double normScaled, double blockScale);
    void buildRightHandSide64(double XP, double YP, std::int32_t NUM, const KrigingOptions& options,
                              std::int32_t NEST);
    // Whether every result of the 32-bit solution just made is within the tolerance.
    bool withinTolerance(std::span<const float> Z, std::span<const std::int32_t> LIST, std::int32_t NUM,
                         const KrigingOptions& options, float XP, float YP, float BVAR, std::int32_t NEST,
                         const KrigeResult& printed);
    // Whether the 32-bit results lie within the tolerance of the 64-bit ones.
    static bool agreeWithin(const KrigeResult& from32, const KrigeResult& from64, const KrigingOptions& options);
    double blockVariance64(const KrigingOptions& options, float BVAR, std::int32_t NEST);
    // Builds (once per neighbourhood) the inverse of the system of 64-bit values; 0 or the failure code.
    std::int32_t inverse64(std::int32_t NUM, const KrigingOptions& options);
    KrigeResult krigeFrom64(std::span<const float> Z, float XP, float YP, std::int32_t NUM,
                            std::span<const std::int32_t> LIST, const KrigingOptions& options, float& BVAR,
                            std::int32_t& NEST, bool mayGrow);  // mayGrow: NEST when the variance is negative
    double neighbourValue(std::span<const float> Z, std::span<const std::int32_t> LIST, std::size_t i,
                          const KrigingOptions& options) const;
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
    std::vector<double> m_rawWeights;     // W before negative weights were removed
    bool m_corrected = false;             // they were, at the last point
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

    double m_condition = 0;  // of the last system of 32-bit values inverted

    // The 64-bit side of the neighbourhood (kriging_rounding.cpp).
    std::vector<double> m_x64, m_y64;       // the neighbours' coordinates
    std::vector<double> m_rightHandSide64;  // B from 64-bit values
    std::vector<double> m_pointGammas64;
    std::vector<double> m_sensitivity;      // A^-1 (values, 0): how the prediction follows B
    std::vector<double> m_errorTimesSensitivity;  // the values' errors times that
    std::vector<double> m_scratch;          // O(order) work
    double m_inverseNormScaled = 0;  // scaled 1-norm of the 32-bit inverse
    double m_blockScale = 1;         // the variogram block's largest magnitude
    double m_errorNorm = 0;          // 1-norm of the values' errors (with the inverse's own rounding)
    double m_largestError = 0;       // their largest magnitude
    double m_firstOrderRatio = 0;    // the scaled norm of A^-1 times that of the errors
    double m_valueSpread = 0;        // how far the neighbours' values lie from their middle
    bool m_solveFrom64 = false;      // every point of the neighbourhood from 64-bit values
    std::vector<double> m_matrix64;  // its inverse, built when first needed
    bool m_inverse64Built = false;
    std::int32_t m_inverse64Status = 0;
    double m_condition64 = 0;
    std::int64_t m_factorisations64 = 0;
    // The model's block variance in 64 and in 32 bits, for the NEST beside
    // each (-1: none yet).
    double m_blockVariance64 = 0;
    std::int32_t m_blockVariance64Nest = -1;
    float m_blockVariance32 = 0;
    std::int32_t m_blockVariance32Nest = -1;
    std::int32_t m_lastCount = 0;
    std::int64_t m_factorisations = 0;
    std::int64_t m_rebuilds = 0;
};

}  // namespace kestro::engine
