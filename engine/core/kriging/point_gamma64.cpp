/*
 * Evaluates the variogram models in 64 bits, for single pairs of points and as means between a
 * point and a block or within a block. A pair goes through the same steps as in the 32-bit form:
 * coincidence, then the isotropic model, or the direction and the directional model. The block
 * means lay a regular grid of points over the block and call Gamma64, which computes the commonest
 * isotropic models itself and comes back to pointToPointGamma64 for the others.
 */
#include "engine/core/kriging/point_gamma64.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/settings/variogram_settings.hpp"
#include "engine/fit/matern.hpp"
#include "engine/fit/model_gamma.hpp"

namespace kestro::engine {
namespace {

// As in the 32-bit form: closer points are one point; |dx| is floored there
// so that a vertical pair's direction stays finite.
constexpr double kCoincidentDistance = Gamma64::kCoincidentDistance64;
constexpr double kSmallestDx = static_cast<double>(1E-7f);
// The circular model's constants as the 32-bit form has them: they are part
// of the model, not an approximation of it.
constexpr double kTwoOverPi = static_cast<double>(0.63662f);
constexpr double kCircularOffset = static_cast<double>(1E-6f);

// 1 - exp(-t) without the cancellation of a small t.
double risingExponential(double t) { return -std::expm1(-t); }

// Holds only up to t = 1, where it reaches 1; beyond that the cubic falls again (t = 2 gives 3 - 4
// = -1), so callers test the distance against the range first.
double spherical(double t) { return 1.5 * t - 0.5 * (t * t * t); }

double sphericalStructure(double h, double range) { return h < range ? spherical(h / range) : 1.0; }

// Its cases must stay in step with the 32-bit directionalGamma: a pair's stored error is the
// difference of the two forms, and a changed formula here would show up there as rounding.
double directionalGamma(const fit::ModelSettings& model, double h, double R) {
    const double C0 = model.CO;
    const double C1 = model.C1;
    switch (model.MODTYP) {
    case kDirectionalSpherical:
        return h <= R ? C0 + C1 * spherical(h / R) : C0 + C1;
    case kDirectionalExponential:
        return C0 + C1 * risingExponential(h / R);
    case kDirectionalGaussian: {
        const double q = h / R;
        return C0 + C1 * risingExponential(q * q);
    }
    case kDirectionalLinear:
        return h < R ? C0 + R * h : C0 + R;
    case kDirectionalPower:
        return C0 + R * std::pow(h, C1);
    case kDirectionalCircular: {
        if (h > R) return C0 + C1;
        const double t = h / R;
        const double root = std::sqrt(1.0 - t * t);
        return C0 + C1 * (1.0 - kTwoOverPi * std::atan(root / (t + kCircularOffset)) + kTwoOverPi * t * root);
    }
    case kDirectionalExponentialPlusLinear:
        return C0 + C1 * risingExponential(h / static_cast<double>(model.A1)) + R * h;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

double directionalParameter64(const PointGammaSettings& settings, double dx, double dy) {
    const double theta = std::atan(dy / dx) - static_cast<double>(settings.PHI);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double PCOS = settings.PCOS;
    const double PSIN = settings.PSIN;
    // The squares are formed again in 64 bits, since PCOS2 and PSIN2 in the settings are already
    // rounded to 32.
    if (settings.burgessForm) return std::sqrt(PCOS * PCOS * (c * c) + PSIN * PSIN * (s * s));
    return PCOS * (c * c) + PSIN * (s * s);
}

}  // namespace

// The constant C0 is added at any h, so a caller must deal with coincident points itself. The
// rising form matters near the origin: for a Gaussian model with t = 1e-9, 1 - exp(-t^2) would
// give 0, while expm1 keeps 1e-18.
double modelGamma64(const fit::ModelSettings& model, double h) {
    const double C0 = model.CO, C1 = model.C1, A1 = model.A1, ALFA = model.ALFA;
    const double t = h / A1;
    switch (model.MODTYP) {
    case fit::kSpherical:
        return h < A1 ? C0 + C1 * spherical(t) : C0 + C1;
    case fit::kExponential:
        return C0 + C1 * risingExponential(t);
    case fit::kGaussian:
        return C0 + C1 * risingExponential(t * t);
    case fit::kLinearWithSill:
        return h < A1 ? C0 + C1 * t : C0 + C1;
    case fit::kStable:
        return C0 + C1 * risingExponential(std::pow(t, ALFA));
    case fit::kGeneralisedCauchy:
        // 1 - (1 + t^2)^-ALFA = 1 - exp(-ALFA log(1 + t^2)).
        return C0 + C1 * risingExponential(ALFA * std::log1p(t * t));
    case fit::kMatern:
        return C0 + C1 * (1.0 - fit::maternCorrelation(A1, ALFA, h));
    case fit::kDoubleSpherical:
        // Each structure levels off at its own range. With C0 = 0.1, C1 = 0.5, A1 = 10, C2 = 0.4
        // and A2 = 40, h = 20 gives 0.1 + 0.5 + 0.4 * 0.6875 = 0.875.
        return C0 + C1 * sphericalStructure(h, A1) + static_cast<double>(model.C2) * sphericalStructure(h, model.A2);
    case fit::kDoubleExponential:
        return C0 + C1 * risingExponential(t) +
               static_cast<double>(model.C2) * risingExponential(h / static_cast<double>(model.A2));
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Gamma64 falls back on this function for coincident pairs, for directional settings and for
// models it does not compute inline, so this must not call Gamma64 in turn.
double pointToPointGamma64(const PointGammaSettings& settings, double X1, double Y1, double X2, double Y2) {
    double dx = X1 - X2;
    const double dy = Y1 - Y2;
    const double h = std::sqrt(dx * dx + dy * dy);
    if (h < kCoincidentDistance) return 0.0;
    if (settings.isotropic) return modelGamma64(settings.model, h);
    if (std::abs(dx) < kSmallestDx) dx = kSmallestDx;
    return directionalGamma(settings.model, h, directionalParameter64(settings, dx, dy));
}

double pointToBlockGamma64(const PointGammaSettings& settings, double X, double Y, double XC, double YC,
                           float XSIDE, float YSIDE, std::int32_t NEST) {
    const std::int32_t n = std::max<std::int32_t>(NEST, 1);
    const double xStep = static_cast<double>(XSIDE) / n;
    const double yStep = static_cast<double>(YSIDE) / n;
    // Starts half a step outside the block so that i = 1..n gives the cell centres: XC = 10, XSIDE
    // = 4 and n = 2 give a step of 2, left = 7 and points at 9 and 11. With n = 1 the single point
    // is the block's centre.
    const double left = XC - 0.5 * static_cast<double>(XSIDE) - 0.5 * xStep;
    const double bottom = YC - 0.5 * static_cast<double>(YSIDE) - 0.5 * yStep;
    const Gamma64 gamma(settings);
    double sum = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double x = left + i * xStep;
        for (std::int32_t j = 1; j <= n; ++j) sum += gamma(X, Y, x, bottom + j * yStep);
    }
    return sum / (static_cast<double>(n) * n);
}

double blockToBlockGamma64(const PointGammaSettings& settings, float XSIDE, float YSIDE, std::int32_t NEST) {
    const std::int32_t n = std::max<std::int32_t>(NEST, 1);
    // A single point has no pair, and the divisor below would be 0.
    if (n < 2) return 0.0;
    const double xStep = static_cast<double>(XSIDE) / n;
    const double yStep = static_cast<double>(YSIDE) / n;
    const Gamma64 gamma(settings);
    double sum = 0.0;
    for (std::int32_t di = 1 - n; di < n; ++di) {
        for (std::int32_t dj = 1 - n; dj < n; ++dj) {
            // A point paired with itself is left out here and in the divisor, so the mean covers
            // different points only.
            if (di == 0 && dj == 0) continue;
            // Ordered pairs of points di columns and dj rows apart.
            const double pairs = static_cast<double>(n - std::abs(di)) * (n - std::abs(dj));
            // Only the separation matters, not where the block lies. For n = 2, four separations
            // along the axes stand for 2 pairs each and four diagonal ones for 1 each: 12 pairs,
            // which is the divisor 4 * 3.
            sum += pairs * gamma(di * xStep, dj * yStep, 0.0, 0.0);
        }
    }
    const double points = static_cast<double>(n) * n;
    return sum / (points * (points - 1.0));
}

}  // namespace kestro::engine
