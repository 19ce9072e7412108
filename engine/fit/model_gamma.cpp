#include "engine/fit/model_gamma.hpp"

#include <cmath>
#include <limits>

#include "engine/fit/matern.hpp"

namespace kestro::fit {
namespace {

template <typename Real>
struct Parameters {
    Real C0, C1, A1, ALFA, C2, A2;
};

template <typename Real>
Real spherical(Real t) {
    return Real(1.5) * t - Real(0.5) * (t * t * t);
}

// One spherical structure of unit sill at distance h: 1 from its range on.
template <typename Real>
Real sphericalStructure(Real h, Real range) {
    return h < range ? spherical(h / range) : Real(1);
}

// Every model but the Matern one, in the arithmetic of Real.
template <typename Real>
Real closedFormGamma(const Parameters<Real>& p, Real h, std::int32_t model) {
    const Real t = h / p.A1;
    switch (model) {
    case kSpherical:
        return h < p.A1 ? p.C0 + p.C1 * spherical(t) : p.C0 + p.C1;
    case kExponential:
        return p.C0 + p.C1 * (Real(1) - std::exp(-t));
    case kGaussian:
        return p.C0 + p.C1 * (Real(1) - std::exp(-(t * t)));
    case kLinearWithSill:
        return h < p.A1 ? p.C0 + p.C1 * t : p.C0 + p.C1;
    case kStable:
        return p.C0 + p.C1 * (Real(1) - std::exp(-std::pow(t, p.ALFA)));
    case kGeneralisedCauchy:
        return p.C0 + p.C1 * (Real(1) - std::pow(Real(1) + t * t, -p.ALFA));
    case kDoubleSpherical:
        // Two spherical structures, each reaching its sill at its own range
        // whichever range is the shorter, so the curve never jumps. Keep the
        // order of the sums: stored runs with A1 <= A2 rely on their last bit.
        return p.C0 + p.C1 * sphericalStructure(h, p.A1) + p.C2 * sphericalStructure(h, p.A2);
    case kDoubleExponential: {
        const Real u = h / p.A2;
        return p.C0 + p.C1 * (Real(1) - std::exp(-t)) + p.C2 * (Real(1) - std::exp(-u));
    }
    default:
        return std::numeric_limits<Real>::quiet_NaN();
    }
}

double gammaR8(const Parameters<double>& p, double h, std::int32_t model) {
    if (model == kMatern) {
        return p.C0 + p.C1 * (1.0 - maternCorrelation(p.A1, p.ALFA, h));
    }
    return closedFormGamma(p, h, model);
}

}  // namespace

float modelGamma32(const ModelSettings& settings, float H) {
    if (settings.MODTYP == kMatern) {
        return maternVariogram(settings.CO, settings.C1, settings.A1, settings.ALFA, H);
    }
    const Parameters<float> p{settings.CO, settings.C1, settings.A1,
                              settings.ALFA, settings.C2, settings.A2};
    return closedFormGamma(p, H, settings.MODTYP);
}

double modelGamma64(const FittingVector& P, double H, std::int32_t MODTYP) {
    return gammaR8({P.C0(), P.C1(), P.A1(), P.ALFA(), P.C2(), P.A2()}, H, MODTYP);
}

double modelGamma64(const ModelParameters& P, double H, std::int32_t MODTYP) {
    return gammaR8({P.C0(), P.C1(), P.A1(), P.ALFA(), P.C2(), P.A2()}, H, MODTYP);
}

}  // namespace kestro::fit
