/*
 * Computes the 32-bit variogram value of a pair of points from settings copied out of the run
 * once. The distance is tested for coincidence first; an isotropic model then needs nothing more,
 * while a directional one turns the pair's direction into the parameter R and evaluates its own
 * model family with it. Fitted parameters can replace the model without touching the anisotropy.
 */
#include "engine/core/kriging/point_gamma.hpp"

#include <cmath>
#include <limits>

#include "engine/core/settings/variogram_settings.hpp"
#include "engine/fit/model_gamma.hpp"

namespace kestro::engine {
namespace {

// Points closer than this are the same point: their variogram value is 0.
constexpr float kCoincidentDistance = 1E-6f;
// Floor of |dx| so that the direction of a vertical pair stays finite.
constexpr float kSmallestDx = 1E-7f;
// 2/pi as the circular model has always used it.
constexpr float kTwoOverPi = 0.63662f;
// Keeps the circular model's division finite at t = 0.
constexpr float kCircularOffset = 1E-6f;

// R stands in for the range in the spherical, exponential, Gaussian and circular models. In the
// power model it is the factor and C1 the exponent; in the last model it is the slope of the
// linear part, and the range is A1.
float directionalGamma(const fit::ModelSettings& model, float h, float R) {
    const float C0 = model.CO;
    const float C1 = model.C1;
    switch (model.MODTYP) {
    case kDirectionalSpherical:
        if (h <= R) {
            const float t = h / R;
            return C0 + C1 * (1.5f * t - 0.5f * (t * t * t));
        }
        return C0 + C1;
    case kDirectionalExponential:
        return C0 + C1 * (1.0f - std::exp(-h / R));
    case kDirectionalGaussian: {
        const float q = h / R;
        return C0 + C1 * (1.0f - std::exp(-(q * q)));
    }
    case kDirectionalLinear:
        return h < R ? C0 + R * h : C0 + R;
    case kDirectionalPower:
        return C0 + R * std::pow(h, C1);
    case kDirectionalCircular: {
        if (h > R) {
            return C0 + C1;
        }
        const float t = h / R;
        const float root = std::sqrt(1.0f - t * t);
        // At h = R the root is 0, both terms vanish and the value is C0 + C1; near h = 0 the
        // arctangent approaches pi/2 and the bracket approaches 0.
        return C0 + C1 * (1.0f - kTwoOverPi * std::atan(root / (t + kCircularOffset)) +
                          kTwoOverPi * t * root);
    }
    case kDirectionalExponentialPlusLinear:
        return C0 + C1 * (1.0f - std::exp(-h / model.A1)) + R * h;
    default:
        return std::numeric_limits<float>::quiet_NaN();
    }
}

}  // namespace

PointGammaSettings makePointGammaSettings(const Settings& settings) {
    PointGammaSettings pointGamma;
    pointGamma.isotropic = settings.ISOMOD == 1;
    pointGamma.burgessForm = settings.IGEOS == 1;
    pointGamma.PHI = settings.PHI;
    pointGamma.PSIN = settings.PSIN;
    pointGamma.PCOS = settings.PCOS;
    // The squares are derived here alone, so a later change to PSIN or PCOS must renew them too.
    pointGamma.PSIN2 = settings.PSIN * settings.PSIN;
    pointGamma.PCOS2 = settings.PCOS * settings.PCOS;
    return withModel(pointGamma, modelSettingsFrom(settings));
}

PointGammaSettings withModel(PointGammaSettings pointGamma, const fit::ModelSettings& model) {
    pointGamma.model = model;
    return pointGamma;
}

// R is PCOS along PHI, an angle in radians, and PSIN at right angles to it; the two forms differ
// in between. With PCOS = 4 and PSIN = 2, at 45 degrees from PHI the Burgess form gives sqrt(8 +
// 2) = 3.16 and the other 2 + 1 = 3.
float directionalParameter(const PointGammaSettings& settings, float dx, float dy) {
    const float theta = std::atan(dy / dx) - settings.PHI;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    if (settings.burgessForm) {
        return std::sqrt(settings.PCOS2 * (c * c) + settings.PSIN2 * (s * s));
    }
    return settings.PCOS * (c * c) + settings.PSIN * (s * s);
}

float pointToPointGamma(const PointGammaSettings& settings, float X1, float Y1, float X2, float Y2) {
    float dx = X1 - X2;
    const float dy = Y1 - Y2;
    const float h = std::sqrt(dx * dx + dy * dy);
    if (h < kCoincidentDistance) {
        return 0.0f;
    }
    if (settings.isotropic) {
        return fit::modelGamma32(settings.model, h);
    }
    // The distance h is already taken, so the floor alters only the direction.
    if (std::abs(dx) < kSmallestDx) {
        dx = kSmallestDx;
    }
    return directionalGamma(settings.model, h, directionalParameter(settings, dx, dy));
}

}  // namespace kestro::engine
