#pragma once
// The variogram values of a kriging system in 64-bit arithmetic, from 64-bit
// coordinates and in forms that do not cancel (-expm1(-t) for 1 - exp(-t)):
// what the 32-bit values stand for, to measure their rounding and to solve a
// system again where that rounding would show in the results.
#include <cmath>
#include <cstdint>

#include "engine/core/kriging/point_gamma.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

// gamma(h) of the isotropic model at h > 0 (no zero for coincident points).
double modelGamma64(const fit::ModelSettings& model, double h);

// The value between (X1, Y1) and (X2, Y2): 0 for points closer than the
// 32-bit form's coincidence distance, the isotropic or the directional model
// otherwise, as pointToPointGamma.
double pointToPointGamma64(const PointGammaSettings& settings, double X1, double Y1, double X2, double Y2);

// pointToPointGamma64 for many pairs of one model: the model's constants
// taken once, and the three commonest models inline. (Its values may differ
// from pointToPointGamma64's in the last bits: a quotient is a product with
// the reciprocal here.)
class Gamma64 {
public:
    explicit Gamma64(const PointGammaSettings& settings)
        : m_settings(&settings), m_model(settings.isotropic ? settings.model.MODTYP : 0),
          m_C0(settings.model.CO), m_C1(settings.model.C1), m_A1(settings.model.A1),
          m_reciprocalA1(1.0 / static_cast<double>(settings.model.A1)) {}

    double operator()(double X1, double Y1, double X2, double Y2) const {
        const double dx = X1 - X2, dy = Y1 - Y2;
        const double h = std::sqrt(dx * dx + dy * dy);
        if (!(h >= kCoincidentDistance64)) return pointToPointGamma64(*m_settings, X1, Y1, X2, Y2);
        const double t = h * m_reciprocalA1;
        switch (m_model) {
        case fit::kSpherical:
            return h < m_A1 ? m_C0 + m_C1 * (1.5 * t - 0.5 * (t * t * t)) : m_C0 + m_C1;
        case fit::kExponential:
            return m_C0 - m_C1 * std::expm1(-t);
        case fit::kGaussian:
            return m_C0 - m_C1 * std::expm1(-(t * t));
        default:
            return pointToPointGamma64(*m_settings, X1, Y1, X2, Y2);
        }
    }

    // Points closer than this are one point (as in the 32-bit form).
    static constexpr double kCoincidentDistance64 = static_cast<double>(1E-6f);

private:
    const PointGammaSettings* m_settings;
    std::int32_t m_model;
    double m_C0, m_C1, m_A1, m_reciprocalA1;
};

// Mean value between (X, Y) and the NEST x NEST discretisation points of the
// block centred at (XC, YC), as pointToBlockGamma.
double pointToBlockGamma64(const PointGammaSettings& settings, double X, double Y, double XC, double YC,
                           float XSIDE, float YSIDE, std::int32_t NEST);

// Mean value over the ordered pairs of different discretisation points of one
// block, as blockToBlockGamma: summed by separation, (2 NEST - 1)^2 values
// with the number of pairs at each.
double blockToBlockGamma64(const PointGammaSettings& settings, float XSIDE, float YSIDE, std::int32_t NEST);

}  // namespace kestro::engine
