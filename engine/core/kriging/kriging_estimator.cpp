/*
 * Solves the kriging system of a point's neighbours and turns the weights into an estimate and a
 * standard error. krigePoint checks the neighbour list, rebuilds the inverse when it has to, then
 * forms the right-hand side and solves. The inverse, the sill, the fitted model and the trend
 * residuals stay in members between calls, so points that share a neighbourhood share one
 * factorisation. With checkRounding on, a 32-bit result stands only if its rounding estimate is
 * within tolerance or the 64-bit result agrees with it.
 */
#include "engine/core/kriging/kriging_estimator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/kriging/block_gamma.hpp"
#include "engine/core/kriging/fix_negative_weights.hpp"
#include "engine/core/kriging/pair_gamma_cache.hpp"
#include "engine/core/matrix/condition_number.hpp"
#include "engine/core/matrix/symmetric_inverse.hpp"
#include "engine/core/matrix/symmetric_product.hpp"
#include "engine/core/settings/settings.hpp"
#include "engine/core/settings/variogram_settings.hpp"

namespace kestro::engine {
namespace {

std::size_t sizeOf(std::int32_t count) { return static_cast<std::size_t>(count); }

// A 32-bit running sum fed with 64-bit products: each step is done in 64-bit
// and rounded back, so the total carries 32-bit rounding.
float addRounded(float sum, double term) {
    return static_cast<float>(static_cast<double>(sum) + term);
}

// The local trend at (XP, YP) added to the kriged residual, and the variance
// of the fitted trend there, F' C F, added to the kriging variance.
void addTrend(const LocalTrend& trend, float XP, float YP, float& ZEST, float& V) {
    // The order of these terms has to match that of the trend's coefficients and covariance; at
    // (2, 3) they are 1, 2, 3, 6, 4, 9.
    const std::array<float, kTrendTerms> terms{1.0f, XP, YP, XP * YP, XP * XP, YP * YP};
    double value = 0.0;
    double variance = 0.0;
    for (std::size_t k = 0; k < kTrendTerms; ++k) {
        value += trend.coefficients[k] * static_cast<double>(terms[k]);
        for (std::size_t j = 0; j < kTrendTerms; ++j) {
            variance += static_cast<double>(terms[j]) * trend.covariance[j + k * kTrendTerms] *
                        static_cast<double>(terms[k]);
        }
    }
    ZEST = addRounded(ZEST, value);
    V = addRounded(V, variance);
}

}  // namespace

// The leading dimension is one more than the neighbour limit, which leaves room for the border of
// ordinary kriging: a limit of 20 gives 21, and 441 matrix entries. Members are initialised in the
// order the class declares them, so the limit and the leading dimension must be declared before
// the buffers sized from them.
KrigingEstimator::KrigingEstimator(std::int32_t MAXPTS, const PointGammaSettings& pointGamma)
    : m_pointGamma(pointGamma),
      m_maxNeighbours(std::clamp<std::int32_t>(MAXPTS, 1, kMaxNeighbours + 1)),
      m_leading(m_maxNeighbours + 1),
      m_matrix(sizeOf(m_leading) * sizeOf(m_leading)),
      m_pivots(sizeOf(m_leading)),
      m_work(sizeOf(m_leading)),
      m_columnSums(sizeOf(m_leading)),
      m_rightHandSide(sizeOf(m_leading)),
      m_weights(sizeOf(m_leading)),
      m_rawWeights(sizeOf(m_leading)),
      m_pointGammas(sizeOf(m_maxNeighbours)),
      m_pairGammas(m_maxNeighbours),
      m_copyX(sizeOf(m_maxNeighbours)),
      m_copyY(sizeOf(m_maxNeighbours)),
      m_copyZ(sizeOf(m_maxNeighbours)),
      m_residuals(sizeOf(m_maxNeighbours)),
      m_x64(sizeOf(m_maxNeighbours)),
      m_y64(sizeOf(m_maxNeighbours)),
      m_rightHandSide64(sizeOf(m_leading)),
      m_pointGammas64(sizeOf(m_maxNeighbours)),
      m_sensitivity(sizeOf(m_leading)),
      m_errorTimesSensitivity(sizeOf(m_leading)),
      m_scratch(sizeOf(m_leading)),
      m_matrix64(sizeOf(m_leading) * sizeOf(m_leading)) {}

// LIST holds 0-based positions in the data. The count is tested first, so the scan of NUM entries
// cannot run past the end of LIST, and the sign is tested before the cast, which would turn -1
// into a huge position.
bool KrigingEstimator::validNeighbourhood(std::size_t dataSize, std::int32_t NUM,
                                          std::span<const std::int32_t> LIST) const {
    if (NUM < 1 || NUM > m_maxNeighbours || LIST.size() < sizeOf(NUM)) {
        return false;
    }
    return std::all_of(LIST.begin(), LIST.begin() + NUM, [dataSize](std::int32_t point) {
        return point >= 0 && static_cast<std::size_t>(point) < dataSize;
    });
}

// Runs before buildInverse because a local fit replaces the model that the system is built from.
// With neither a plot nor a local fit wanted it returns 0 and leaves the model and BVAR alone.
std::int32_t KrigingEstimator::prepareNeighbourhood(
    std::span<const float> X, std::span<const float> Y, std::span<const float> Z, float XP,
    float YP, std::int32_t NUM, std::span<const std::int32_t> LIST, const KrigingOptions& options,
    float& BVAR, std::int32_t NEST, NeighbourhoodHooks* hooks) {
    const bool plot = options.map && hooks != nullptr;
    if (!plot && !options.local) {
        return 0;
    }
    // Without hooks there is no plot, so only a local fit gets here, and it cannot be made without
    // them.
    if (hooks == nullptr) {
        return kLocalVariogramFailed;
    }
    // The copies follow the order of LIST, so entry i here, residual i and weight i all belong to
    // the same datum.
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const auto point = static_cast<std::size_t>(LIST[i]);
        m_copyX[i] = X[point];
        m_copyY[i] = Y[point];
        m_copyZ[i] = Z[point];
    }
    const NeighbourhoodCopy neighbours{{m_copyX.data(), sizeOf(NUM)},
                                       {m_copyY.data(), sizeOf(NUM)},
                                       {m_copyZ.data(), sizeOf(NUM)}};
    if (plot) {
        hooks->plotNeighbourhood(XP, YP, neighbours);
    }
    if (options.local) {
        // krigeFrom32 later reads the residuals from this same buffer, also at following points
        // that reuse the inverse.
        m_trend.residuals = {m_residuals.data(), sizeOf(NUM)};
        const LocalFit local = hooks->fitLocalVariogram(neighbours, options.trend ? &m_trend : nullptr);
        if (!local.fitted) {
            return kLocalVariogramFailed;
        }
        m_pointGamma = withModel(m_pointGamma, local.model);
        // The stored block variance belonged to the old model; -1 marks it as held for no
        // discretisation. Block kriging computes the new one at once, since the variance formula
        // subtracts BVAR, and hands it back to the caller through the reference.
        m_blockVariance32Nest = -1;
        if (!options.punctual) {
            BVAR = blockToBlockGamma(m_pointGamma, options.XSIDE, options.YSIDE, NEST);
            m_blockVariance32 = BVAR;
            m_blockVariance32Nest = NEST;
        }
    }
    return 0;
}

// Fills the upper triangle column by column with variogram values (ordinary) or covariances
// (simple), then factors and inverts it in place. A nonzero status leaves m_inverseValid false, as
// krigePoint cleared it beforehand.
std::int32_t KrigingEstimator::buildInverse(std::span<const float> X, std::span<const float> Y,
                                            std::span<const float> Z, std::int32_t NUM,
                                            std::span<const std::int32_t> LIST, const KrigingOptions& options,
                                            const FullCoordinates* full) {
    const bool ordinary = options.ordinary;
    // Covariances are formed from a finite C(0), so a model without a sill can serve ordinary
    // kriging only.
    if (!ordinary && !variogramHasSill(m_pointGamma.model.MODTYP, m_pointGamma.isotropic)) {
        return kNoSillForSimpleKriging;
    }
    // Simple kriging works with covariances C(h) = C(0) - gamma(h).
    m_sill = ordinary ? 0.0 : fit::totalSill(m_pointGamma.model);
    const double measurementError = std::abs(static_cast<double>(options.SIGSQR));
    // Variogram values enter with the opposite sign to covariances, so the measurement error is
    // subtracted in one form and added in the other. With a sill of 4 and SIGSQR 0.5 the diagonal
    // is -0.5 for ordinary and 4.5 for simple kriging.
    const double diagonal = ordinary ? -measurementError : m_sill + measurementError;
    const std::int32_t order = ordinary ? NUM + 1 : NUM;

    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const auto point = static_cast<std::size_t>(LIST[i]);
        m_x64[i] = full != nullptr ? full->X[point] : static_cast<double>(X[point]);
        m_y64[i] = full != nullptr ? full->Y[point] : static_cast<double>(Y[point]);
    }
    // The values of a fixed isotropic model do not depend on the order of a
    // pair, so the last system's values serve the pairs it shares with this one.
    m_pairGammas.fill(m_pointGamma, !options.local && m_pointGamma.isotropic, X, Y,
                      {m_x64.data(), sizeOf(NUM)}, {m_y64.data(), sizeOf(NUM)}, LIST, NUM);
    for (std::int32_t k = 0; k < NUM; ++k) {
        double* column = &matrix(0, k);
        for (std::int32_t i = 0; i < k; ++i) {
            const float gamma = m_pairGammas.at(i, k);
            column[i] = ordinary ? static_cast<double>(gamma) : m_sill - gamma;
        }
        column[k] = diagonal;
    }
    if (ordinary) {
        double* border = &matrix(0, NUM);
        // The ones, the zero corner and the final 1 of the right-hand side together make the data
        // weights sum to 1.
        std::fill_n(border, sizeOf(NUM), 1.0);
        border[NUM] = 0.0;
    }
    // The variogram (or covariance) block divided by its largest value sits
    // beside the border of ones whatever the variogram's units; for simple
    // kriging, with no border, the scale cancels in the condition number.
    const BlockScaledNorm scaled = normScaledByLargestEntry(m_matrix, m_leading, order, NUM, m_columnSums);

    // The next krigePoint call compares its count and kriging type with these to decide whether
    // this inverse can serve again.
    m_builtCount = NUM;
    m_builtOrdinary = ordinary;
    m_inverse64Built = false;
    if (options.local) m_blockVariance64Nest = -1;  // a new model (its 32-bit block variance was set with it)
    ++m_factorisations;
    // A system singular or too ill-conditioned at the precision of its
    // 32-bit values is solved from 64-bit values at every point.
    m_solveFrom64 = true;
    // The factors overwrite the matrix, which is why its norm is taken beforehand. With
    // checkRounding on, a singular matrix is no failure yet: m_solveFrom64 is still true, so
    // inverse64 takes over below.
    const std::int32_t INFO = DSIFA(m_matrix, m_leading, order, m_pivots);
    if (INFO != 0 && !options.checkRounding) return INFO;
    if (INFO == 0) {
        if (const std::int32_t status = DSIDI(m_matrix, m_leading, order, m_pivots, m_work); status != 0) {
            return status;
        }
        m_condition = scaled.norm * scaledOneNorm(m_matrix, m_leading, order, NUM, scaled.blockScale, m_columnSums);
        // Without checkRounding this is false and the inverse just computed is used whatever its
        // condition; with it, a rounding estimate that cannot be prepared sends each point of this
        // system to the 64-bit solution.
        m_solveFrom64 = options.checkRounding &&
                        !prepareRoundingEstimate(Z, NUM, LIST, options, scaled.norm, scaled.blockScale);
    }
    if (m_solveFrom64) {
        if (const std::int32_t status = inverse64(NUM, options); status != 0) return status;
    }
    // Set last, so that a failure in an earlier step makes the next point build again.
    m_inverseValid = true;
    return 0;
}

// Uses the model and m_sill as the last build left them, so it has to follow buildInverse.
void KrigingEstimator::buildRightHandSide(std::span<const float> X, std::span<const float> Y,
                                          float XP, float YP, std::int32_t NUM,
                                          std::span<const std::int32_t> LIST,
                                          const KrigingOptions& options, std::int32_t NEST) {
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const auto point = static_cast<std::size_t>(LIST[i]);
        const float gamma =
            options.punctual
                ? pointToPointGamma(m_pointGamma, XP, YP, X[point], Y[point])
                : pointToBlockGamma(m_pointGamma, X[point], Y[point], XP, YP, options.XSIDE,
                                    options.YSIDE, NEST);
        // Kept as plain variogram values for simple kriging too, because fixNegativeWeights
        // compares variogram values, not covariances.
        m_pointGammas[i] = gamma;
        m_rightHandSide[i] = options.ordinary ? static_cast<double>(gamma) : m_sill - gamma;
    }
    if (options.ordinary) {
        m_rightHandSide[sizeOf(NUM)] = 1.0;
    }
}

// W(i) = sum over k of A(i, k) B(k), each sum in order of k; A is the full inverse.
void KrigingEstimator::solveWeights(std::int32_t order) {
    symmetricBlockProduct(m_matrix.data(), m_leading, order, m_rightHandSide.data(),
                          m_weights.data(), ZeroTerms::included);
}

// The variance is settled before the estimate is finished, because the lognormal back-transform
// needs both. BVAR and NEST are references and may come back changed.
KrigeResult KrigingEstimator::krigeFrom32(std::span<const float> Z, float XP, float YP, std::int32_t NUM,
                                          std::span<const std::int32_t> LIST, const KrigingOptions& options,
                                          float& BVAR, std::int32_t& NEST) {
    KrigeResult result;
    const std::int32_t order = options.ordinary ? NUM + 1 : NUM;
    solveWeights(order);

    // Only data weights are corrected; the Lagrange multiplier is no weight.
    const std::span<double> dataWeights{m_weights.data(), sizeOf(NUM)};
    const bool negative =
        std::any_of(dataWeights.begin(), dataWeights.end(), [](double w) { return w < 0.0; });
    m_corrected = negative && options.convex;
    if (m_corrected) {
        // The correction overwrites the data weights, so the solution's own weights, multiplier
        // included, are saved first.
        std::copy_n(m_weights.begin(), order, m_rawWeights.begin());
        fixNegativeWeights(dataWeights, {m_pointGammas.data(), sizeOf(NUM)}, NUM);
    }

    // The weights times the right-hand side, the Lagrange multiplier's term included.
    float weightedSum = 0.0f;
    for (std::size_t i = 0; i < sizeOf(order); ++i) {
        weightedSum = addRounded(weightedSum, m_weights[i] * m_rightHandSide[i]);
    }
    // Ordinary: V = sum - BVAR. Simple: V = (C(0) - BVAR) - sum, C(0) - BVAR
    // being the block's own average covariance (C(0) for a point).
    const auto varianceWith = [&](float blockVariogram) {
        return options.ordinary ? weightedSum - blockVariogram
                                : (static_cast<float>(m_sill) - blockVariogram) - weightedSum;
    };
    float V = varianceWith(BVAR);
    // NEST grows by at most one step in a call and stops at kFinestNest. The finer value and its
    // block variance go back to the caller and are noted in the members.
    if (!options.punctual && V < 0.0f && NEST < kFinestNest) {
        // A negative block variance means the block is discretised too coarsely.
        NEST = std::min(NEST + kNestGrowth, kFinestNest);
        BVAR = blockToBlockGamma(m_pointGamma, options.XSIDE, options.YSIDE, NEST);
        m_blockVariance32 = BVAR;
        m_blockVariance32Nest = NEST;
        V = varianceWith(BVAR);
    }

    const bool localTrend = options.trend && options.local;
    float ZEST = 0.0f;
    // With a local trend the weights apply to the residuals, indexed by place in the
    // neighbourhood; otherwise to the data, indexed through LIST.
    for (std::size_t i = 0; i < sizeOf(NUM); ++i) {
        const float value = localTrend ? m_residuals[i] : Z[static_cast<std::size_t>(LIST[i])];
        ZEST = addRounded(ZEST, m_weights[i] * static_cast<double>(value));
    }
    if (localTrend) {
        addTrend(m_trend, XP, YP, ZEST, V);
    }
    if (!options.ordinary) {
        // Added before the exponential below, so with lognormal on MEAN is taken on the
        // logarithmic scale.
        ZEST = ZEST + options.MEAN;
    }
    if (options.lognormal) {
        // The estimate must come first, since the next line uses it and overwrites the logarithmic
        // variance. A logarithmic estimate of 0 with V = 1 gives exp(0.5) = 1.649 and a variance
        // of 2.718 x 1.718 = 4.67.
        ZEST = std::exp(ZEST + V / 2.0f);
        V = ZEST * ZEST * (std::exp(V) - 1.0f);
    }
    // Clamped after the back-transform, which cannot make a negative V positive; the square root
    // would otherwise give NaN. The flag tells the caller that an SE of 0 came from this clamp.
    if (V < 0.0f) {
        V = 0.0f;
        result.negativeVariance = true;
    }
    result.ZEST = ZEST;
    result.SE = std::sqrt(V);
    return result;
}

KrigeResult KrigingEstimator::krigePoint(std::span<const float> X, std::span<const float> Y,
                                         std::span<const float> Z, float XP, float YP,
                                         bool CHANGED, std::int32_t NUM,
                                         std::span<const std::int32_t> LIST,
                                         const KrigingOptions& options, float& BVAR,
                                         std::int32_t& NEST, NeighbourhoodHooks* hooks,
                                         const FullCoordinates* full) {
    KrigeResult result;
    // LIST is checked against the shortest of the 32-bit arrays, so the 64-bit coordinates must be
    // at least as long as X for the same positions to be valid there.
    if (!validNeighbourhood(std::min({X.size(), Y.size(), Z.size()}), NUM, LIST) ||
        (full != nullptr && std::min(full->X.size(), full->Y.size()) < X.size())) {
        result.INFO = kBadNeighbourhood;
        return result;
    }
    // Only the count and the kriging type are compared here. A list of the same length with other
    // points, or a changed model option, is noticed only through CHANGED, so the caller has to set
    // it.
    const bool rebuild = CHANGED || !m_inverseValid || NUM != m_builtCount ||
                         options.ordinary != m_builtOrdinary;
    if (rebuild) {
        ++m_rebuilds;
        // Cleared before the hooks and the build run, so an early return cannot leave an old
        // inverse marked as valid.
        m_inverseValid = false;
        result.INFO = prepareNeighbourhood(X, Y, Z, XP, YP, NUM, LIST, options, BVAR, NEST, hooks);
        if (result.INFO == 0) {
            result.INFO = buildInverse(X, Y, Z, NUM, LIST, options, full);
        }
        if (result.INFO != 0) {
            return result;
        }
    }
    m_lastCount = NUM;
    if (!options.checkRounding) {
        buildRightHandSide(X, Y, XP, YP, NUM, LIST, options, NEST);
        return krigeFrom32(Z, XP, YP, NUM, LIST, options, BVAR, NEST);
    }
    // The 64-bit right-hand side takes the point's unrounded coordinates when the caller supplies
    // them, and the 32-bit ones otherwise.
    buildRightHandSide64(full != nullptr ? full->XP : XP, full != nullptr ? full->YP : YP, NUM, options, NEST);
    if (m_solveFrom64) {
        result = krigeFrom64(Z, XP, YP, NUM, LIST, options, BVAR, NEST, true);
    } else {
        buildRightHandSide(X, Y, XP, YP, NUM, LIST, options, NEST);
        result = krigeFrom32(Z, XP, YP, NUM, LIST, options, BVAR, NEST);
        // Tested after krigeFrom32, so it sees BVAR and NEST as that call left them, perhaps
        // refined.
        if (withinTolerance(Z, LIST, NUM, options, XP, YP, BVAR, NEST, result)) return result;
        // The estimate's bounds are wide: where the 64-bit results show the
        // 32-bit ones within the tolerance after all, those stand.
        const KrigeResult from32 = result;
        result = krigeFrom64(Z, XP, YP, NUM, LIST, options, BVAR, NEST, false);
        // When the 64-bit solution fails, its INFO is returned instead of the 32-bit estimate,
        // which has already missed the tolerance.
        if (result.INFO == 0 && agreeWithin(from32, result, options)) return from32;
    }
    // As after a failed build, the next point builds its system again.
    if (result.INFO != 0 && rebuild) m_inverseValid = false;
    return result;
}

}  // namespace kestro::engine
