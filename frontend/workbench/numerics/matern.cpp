#include "frontend/workbench/numerics/matern.hpp"

#include <array>
#include <cmath>

#include "frontend/workbench/numerics/bessel_k.hpp"

namespace kestro::workbench {
namespace {

constexpr std::array<double, 6> kLanczosCoefficients{
    76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -5.36382E-06};
constexpr double kLanczosFactor = 2.50662827465;  // sqrt(2 pi)
constexpr double kLn2 = 0.69314718055994530942;

}  // namespace

double gamma_ln(double X) {
    double x = X - 1.0;
    double tmp = x + 5.5;
    tmp = (x + 0.5) * std::log(tmp) - tmp;
    double ser = 1.0;
    for (double coefficient : kLanczosCoefficients) {
        x += 1.0;
        ser += coefficient / x;
    }
    return tmp + std::log(kLanczosFactor * ser);
}

double gamma_fn(double X) {
    return std::exp(gamma_ln(X));
}

double maternTerm(double NU, double T) {
    if (T <= 0.0) return 1.0;
    if (!(NU > 0.0)) return 0.0;
    if (!std::isfinite(gamma_fn(NU))) return std::exp(-(T * T));
    // T^NU K_NU(T) / (2^(NU-1) Gamma(NU)) in logarithms: towards the switch
    // the normaliser, and at small T both K and the normaliser, lie beyond
    // the doubles while the correlation does not.
    const ScaledBesselK k = bessel_k_scaled(T, NU);
    // K still beyond the doubles only at arguments so small that the
    // correlation is 1 to working precision.
    if (std::isinf(k.value)) return 1.0;
    if (!(k.value > 0.0)) return 0.0;
    const double logCorrelation =
        NU * std::log(T) + std::log(k.value) + k.logScale - (NU - 1.0) * kLn2 - gamma_ln(NU);
    const double correlation = std::exp(logCorrelation);
    return std::isfinite(correlation) ? correlation : 0.0;
}

}  // namespace kestro::workbench
