// The estimator's 64-bit side: the first-order effect of the 32-bit variogram
// values' errors on a point's results, and the system of 64-bit values that
// replaces the 32-bit one where that effect could exceed the tolerance.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/kriging/block_gamma.hpp"
#include "engine/core/kriging/fix_negative_weights.hpp"
#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/kriging/point_gamma64.hpp"
#include "engine/core/matrix/condition_number.hpp"
#include "engine/core/matrix/symmetric_inverse.hpp"
#include "engine/core/matrix/symmetric_product.hpp"
#include "engine/core/matrix/vector4.hpp"

namespace kestro::engine {
namespace {

std::size_t sizeOf(std::int32_t count) { return static_cast<std::size_t>(count); }

// An inverse formed in 64-bit arithmetic is that of a matrix off by up to
// about its order times this part of the matrix's norm (2^-53 with room for
// the growth of the pivoting): counted with the values' own errors.
constexpr double kInverseRounding = 0x1p-50;

// A difference from a written 32-bit result within four units of its last
// place is the result's own rounding, which no solve can remove.
constexpr double kWrittenRounding = 0x1p-22;

struct Finished {
    double ZEST = 0, V = 0;
    bool negativeVariance = false;
};

// The steps after the weighted sums, in 64-bit arithmetic: the local trend at
// the point and its variance, the mean of simple kriging, the lognormal
// back-transform, a negative variance taken as 0.
Finished finish(double estimate, double V, float XP, float YP, const KrigingOptions& options,
                const LocalTrend& trend) {
    if (options.trend && options.local) {
        const double x = XP, y = YP;
        const std::array<double, kTrendTerms> terms{1.0, x, y, x * y, x * x, y * y};
        for (std::size_t k = 0; k < kTrendTerms; ++k) {
            estimate += trend.coefficients[k] * terms[k];
            for (std::size_t j = 0; j < kTrendTerms; ++j)
                V += terms[j] * trend.covariance[j + k * kTrendTerms] * terms[k];
        }
    }
    if (!options.ordinary) estimate += options.MEAN;
    if (options.lognormal) {
        estimate = std::exp(estimate + V / 2.0);
        V = estimate * estimate * std::expm1(V);
    }
    Finished finished{estimate, V, V < 0.0};
    if (finished.negativeVariance) finished.V = 0.0;
    return finished;
}

// G = E Y for the symmetric matrix E whose strict upper triangle column k
// holds in errors[k * stride + 0..k-1].error (a zero diagonal), and the largest
// magnitude of E; four rows at a time, each lane doing what the scalar loop
// would, so both builds give the same bits.
KESTRO_HOT_PATH double errorProduct(const PairValue* errors, std::size_t stride, std::int32_t n, const double* Y,
                                    double* G) {
    std::fill_n(G, n, 0.0);
    Double4 largest4 = {};
    double largest = 0.0;
    for (std::int32_t k = 0; k < n; ++k) {
        const PairValue* column = errors + static_cast<std::size_t>(k) * stride;
        const double yk = Y[k];
        const Double4 yk4 = broadcast4(yk);
        Double4 dot4 = {};
        std::int32_t i = 0;
        for (; i + 4 <= k; i += 4) {
            const Double4 e{column[i].error, column[i + 1].error, column[i + 2].error, column[i + 3].error};
            dot4 += e * load4(Y + i);
            store4(G + i, load4(G + i) + e * yk4);
            const Double4 magnitude = e < 0.0 ? -e : e;
            largest4 = magnitude > largest4 ? magnitude : largest4;
        }
        double dot = (dot4[0] + dot4[1]) + (dot4[2] + dot4[3]);
        for (; i < k; ++i) {
            const double e = column[i].error;
            dot += e * Y[i];
            G[i] += e * yk;
            largest = std::max(largest, std::abs(e));
        }
        G[k] += dot;
    }
    for (int lane = 0; lane < 4; ++lane) largest = std::max(largest, largest4[lane]);
    return largest;
}

bool near(double value, float written, double tolerance) {
    const double allowed = std::max(tolerance, kWrittenRounding * std::abs(static_cast<double>(written)));
    return std::abs(value - static_cast<double>(written)) <= allowed;
}

}  // namespace

double KrigingEstimator::neighbourValue(std::span<const float> Z, std::span<const std::int32_t> LIST,
                                        std::size_t i, const KrigingOptions& options) const {
    const bool localTrend = options.trend && options.local;
    return localTrend ? m_residuals[i] : Z[static_cast<std::size_t>(LIST[i])];
}

bool KrigingEstimator::prepareRoundingEstimate(std::span<const float> Z, std::int32_t NUM,
                                               std::span<const std::int32_t> LIST, const KrigingOptions& options,
                                               double normScaled, double blockScale) {
    const bool ordinary = options.ordinary;
    const std::int32_t order = ordinary ? NUM + 1 : NUM;
    if (!(normScaled > 0.0) || !std::isfinite(m_condition)) return false;
    m_blockScale = blockScale;
    m_inverseNormScaled = m_condition / normScaled;

    // How the prediction follows the right-hand side: A^-1 (values, 0).
    double lowest = 0.0, highest = 0.0;
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const double value = neighbourValue(Z, LIST, i, options);
        m_scratch[i] = value;
        lowest = i == 0 ? value : std::min(lowest, value);
        highest = i == 0 ? value : std::max(highest, value);
    }
    if (ordinary) m_scratch[sizeOf(NUM)] = 0.0;
    symmetricBlockProduct(m_matrix.data(), m_leading, order, m_scratch.data(), m_sensitivity.data(),
                          ZeroTerms::included);
    // The weights of ordinary kriging sum to 1 in either system, so their
    // changes weigh the values' distance from any one value, here the middle.
    m_valueSpread = ordinary ? (highest - lowest) / 2.0 : std::max(std::abs(lowest), std::abs(highest));

    // The errors in the matrix's own form (a covariance's is minus its
    // variogram value's) times the sensitivity. Their 1-norm is taken as NUM
    // times their largest magnitude, which spares a pass and only widens the
    // bounds on what the first order leaves out.
    const double largest = errorProduct(m_pairGammas.column(0), m_pairGammas.stride(), NUM, m_sensitivity.data(),
                                        m_errorTimesSensitivity.data());
    if (!ordinary) {
        for (std::size_t i = 0; i < sizeOf(NUM); ++i) m_errorTimesSensitivity[i] = -m_errorTimesSensitivity[i];
    }
    if (ordinary) m_errorTimesSensitivity[sizeOf(NUM)] = 0.0;
    m_errorNorm = NUM * largest + order * kInverseRounding * normScaled * blockScale;
    m_largestError = largest;
    m_firstOrderRatio = m_inverseNormScaled * m_errorNorm / blockScale;
    return m_firstOrderRatio <= kFirstOrderLimit;
}

void KrigingEstimator::buildRightHandSide64(double XP, double YP, std::int32_t NUM, const KrigingOptions& options,
                                            std::int32_t NEST) {
    const Gamma64 gamma64(m_pointGamma);
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const double gamma = options.punctual ? gamma64(XP, YP, m_x64[i], m_y64[i])
                                              : pointToBlockGamma64(m_pointGamma, m_x64[i], m_y64[i], XP, YP,
                                                                    options.XSIDE, options.YSIDE, NEST);
        m_pointGammas64[i] = gamma;
        m_rightHandSide64[i] = options.ordinary ? gamma : m_sill - gamma;
    }
    if (options.ordinary) m_rightHandSide64[sizeOf(NUM)] = 1.0;
}

// The block's own variance in 64 bits from the one the run hands in: that
// one (the model's in 32 bits, or a value of the caller's own) plus the error
// of the model's 32-bit value.
double KrigingEstimator::blockVariance64(const KrigingOptions& options, float BVAR, std::int32_t NEST) {
    if (options.punctual) return BVAR;
    if (m_blockVariance64Nest != NEST) {
        m_blockVariance64 = blockToBlockGamma64(m_pointGamma, options.XSIDE, options.YSIDE, NEST);
        if (m_blockVariance32Nest != NEST) {
            m_blockVariance32 = blockToBlockGamma(m_pointGamma, options.XSIDE, options.YSIDE, NEST);
            m_blockVariance32Nest = NEST;
        }
        m_blockVariance64Nest = NEST;
    }
    return static_cast<double>(BVAR) + (m_blockVariance64 - static_cast<double>(m_blockVariance32));
}

// The 32-bit results against the 64-bit system's, to first order in the
// values' errors e (right-hand side) and E (matrix): the weights change by
// A^-1 r, r = e - E w; the weighted values by y' e - (E y)' w with y the
// sensitivity; the weights times the right-hand side by 2 w' e - w' E w.
// What the first order leaves out is bounded through the norms: with
// rho = ||A^-1|| ||E|| (scaled), the rest of the weights' change is within
// rho/(1 - rho) of ||A^-1|| ||r||. Every corner of the box so found must lie
// within the tolerance of the written results.
bool KrigingEstimator::withinTolerance(std::span<const float> Z, std::span<const std::int32_t> LIST,
                                       std::int32_t NUM, const KrigingOptions& options, float XP, float YP,
                                       float BVAR, std::int32_t NEST, const KrigeResult& printed) {
    const bool ordinary = options.ordinary;
    const std::int32_t order = ordinary ? NUM + 1 : NUM;
    const double sign = ordinary ? 1.0 : -1.0;
    const double tolerance = kResultTolerance * options.valueRange;
    const double blockVariance = blockVariance64(options, BVAR, NEST);

    double sumAbsE = 0.0, largestE = 0.0, sumAbsW = 0.0, largestB = 0.0;
    double estimate = 0.0, product = 0.0, estimateChange = 0.0, productChange = 0.0;
    const std::vector<double>& solution = m_corrected ? m_rawWeights : m_weights;
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const double e = m_rightHandSide64[i] - m_rightHandSide[i];
        sumAbsE += std::abs(e);
        largestE = std::max(largestE, std::abs(e));
        sumAbsW += std::abs(solution[i]);
        largestB = std::max(largestB, std::abs(m_rightHandSide[i]));
        m_scratch[i] = e;
    }
    if (!m_corrected) {
        for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
            const double w = m_weights[i];
            estimate += w * neighbourValue(Z, LIST, i, options);
            product += w * m_rightHandSide[i];
            estimateChange += m_sensitivity[i] * m_scratch[i] - m_errorTimesSensitivity[i] * w;
            productChange += 2.0 * w * m_scratch[i];
        }
        if (ordinary) product += m_weights[sizeOf(NUM)];
    } else {
        // Negative weights were removed, which no first order follows: the
        // weights' change itself, A^-1 (e - E w), then the same removal.
        for (std::int32_t k = 0; k < NUM; ++k) {
            const PairValue* errors = m_pairGammas.column(k);
            for (std::int32_t i = 0; i < k; ++i) {
                const double e = sign * static_cast<double>(errors[i].error);
                m_scratch[sizeOf(i)] -= e * solution[sizeOf(k)];
                m_scratch[sizeOf(k)] -= e * solution[sizeOf(i)];
            }
        }
        if (ordinary) m_scratch[sizeOf(NUM)] = 0.0;
        symmetricBlockProduct(m_matrix.data(), m_leading, order, m_scratch.data(), m_work.data(),
                              ZeroTerms::included);
        for (std::size_t i = 0; i < sizeOf(order); ++i) m_work[i] += solution[i];
        fixNegativeWeights({m_work.data(), sizeOf(NUM)}, {m_pointGammas64.data(), sizeOf(NUM)}, NUM);
        for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
            estimate += m_work[i] * neighbourValue(Z, LIST, i, options);
            product += m_work[i] * m_rightHandSide64[i];
        }
        if (ordinary) product += m_work[sizeOf(NUM)];
    }

    const double ratio = m_firstOrderRatio;
    const double rest = ratio / (1.0 - ratio);
    const double residual = (m_inverseNormScaled / m_blockScale) * (sumAbsE + m_errorNorm * sumAbsW);
    const double estimateSpread = m_valueSpread * rest * residual;
    const double varianceSpread = rest * residual * std::max(largestB, m_blockScale) + largestE * residual / (1.0 - ratio);
    const auto fits = [&](double quadratic, double quadraticSpread) {
        const double weighted = product + productChange - quadratic;
        const double V = ordinary ? weighted - blockVariance : (m_sill - blockVariance) - weighted;
        for (const double toEstimate : {-estimateSpread, estimateSpread}) {
            for (const double toVariance : {-1.0, 1.0}) {
                const Finished f = finish(estimate + estimateChange + toEstimate,
                                          V + toVariance * (varianceSpread + quadraticSpread), XP, YP, options, m_trend);
                if (!near(f.ZEST, printed.ZEST, tolerance) || !near(std::sqrt(f.V), printed.SE, tolerance)) return false;
            }
        }
        return true;
    };
    if (m_corrected) return fits(0.0, 0.0);
    // w' E w: bounded first, summed where the bound is too wide.
    if (fits(0.0, m_largestError * sumAbsW * sumAbsW)) return true;
    double quadratic = 0.0;
    for (std::int32_t k = 0; k < NUM; ++k) {
        const PairValue* errors = m_pairGammas.column(k);
        double column = 0.0;
        for (std::int32_t i = 0; i < k; ++i) column += static_cast<double>(errors[i].error) * m_weights[sizeOf(i)];
        quadratic += 2.0 * sign * column * m_weights[sizeOf(k)];
    }
    return fits(quadratic, 0.0);
}

bool KrigingEstimator::agreeWithin(const KrigeResult& from32, const KrigeResult& from64,
                                   const KrigingOptions& options) {
    const double tolerance = kResultTolerance * options.valueRange;
    return near(from64.ZEST, from32.ZEST, tolerance) && near(from64.SE, from32.SE, tolerance);
}

std::int32_t KrigingEstimator::inverse64(std::int32_t NUM, const KrigingOptions& options) {
    if (m_inverse64Built) return m_inverse64Status;
    m_inverse64Built = true;
    const bool ordinary = options.ordinary;
    const double measurementError = std::abs(static_cast<double>(options.SIGSQR));
    const double diagonal = ordinary ? -measurementError : m_sill + measurementError;
    const std::int32_t order = ordinary ? NUM + 1 : NUM;
    const auto leading = sizeOf(m_leading);
    const Gamma64 gamma64(m_pointGamma);
    for (std::size_t k = 0; k < sizeOf(NUM); ++k) {
        double* column = m_matrix64.data() + k * leading;
        for (std::size_t i = 0; i < k; ++i) {
            const double gamma = gamma64(m_x64[i], m_y64[i], m_x64[k], m_y64[k]);
            column[i] = ordinary ? gamma : m_sill - gamma;
        }
        column[k] = diagonal;
    }
    if (ordinary) {
        double* border = m_matrix64.data() + sizeOf(NUM) * leading;
        std::fill_n(border, sizeOf(NUM), 1.0);
        border[NUM] = 0.0;
    }
    const BlockScaledNorm scaled = normScaledByLargestEntry(m_matrix64, m_leading, order, NUM, m_columnSums);
    ++m_factorisations64;
    m_inverse64Status = DSIFA(m_matrix64, m_leading, order, m_pivots);
    if (m_inverse64Status != 0) return m_inverse64Status;
    m_inverse64Status = DSIDI(m_matrix64, m_leading, order, m_pivots, m_work);
    if (m_inverse64Status != 0) return m_inverse64Status;
    m_condition64 = scaled.norm * scaledOneNorm(m_matrix64, m_leading, order, NUM, scaled.blockScale, m_columnSums);
    if (!(m_condition64 <= kLargestTrustedCondition64)) m_inverse64Status = kIllConditioned;
    return m_inverse64Status;
}

KrigeResult KrigingEstimator::krigeFrom64(std::span<const float> Z, float XP, float YP, std::int32_t NUM,
                                          std::span<const std::int32_t> LIST, const KrigingOptions& options,
                                          float& BVAR, std::int32_t& NEST, bool mayGrow) {
    KrigeResult result;
    result.INFO = inverse64(NUM, options);
    if (result.INFO != 0) return result;
    const bool ordinary = options.ordinary;
    const std::int32_t order = ordinary ? NUM + 1 : NUM;
    symmetricBlockProduct(m_matrix64.data(), m_leading, order, m_rightHandSide64.data(), m_weights.data(),
                          ZeroTerms::included);
    const std::span<double> dataWeights{m_weights.data(), sizeOf(NUM)};
    if (options.convex && std::any_of(dataWeights.begin(), dataWeights.end(), [](double w) { return w < 0.0; })) {
        fixNegativeWeights(dataWeights, {m_pointGammas64.data(), sizeOf(NUM)}, NUM);
    }
    double product = 0.0;
    for (std::size_t i = 0; i < sizeOf(order); ++i) product += m_weights[i] * m_rightHandSide64[i];
    const auto varianceWith = [&](double blockVariance) {
        return ordinary ? product - blockVariance : (m_sill - blockVariance) - product;
    };
    double V = varianceWith(blockVariance64(options, BVAR, NEST));
    if (mayGrow && !options.punctual && V < 0.0 && NEST < kFinestNest) {
        NEST = std::min(NEST + kNestGrowth, kFinestNest);
        BVAR = blockToBlockGamma(m_pointGamma, options.XSIDE, options.YSIDE, NEST);
        m_blockVariance32 = BVAR;
        m_blockVariance32Nest = NEST;
        V = varianceWith(blockVariance64(options, BVAR, NEST));
    }
    double estimate = 0.0;
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) estimate += m_weights[i] * neighbourValue(Z, LIST, i, options);
    const Finished f = finish(estimate, V, XP, YP, options, m_trend);
    result.ZEST = static_cast<float>(f.ZEST);
    result.SE = static_cast<float>(std::sqrt(f.V));
    result.negativeVariance = f.negativeVariance;
    result.solved64 = true;
    return result;
}

}  // namespace kestro::engine
