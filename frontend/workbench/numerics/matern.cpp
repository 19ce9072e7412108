#include "numerics/matern.hpp"

#include <array>
#include <cmath>

#include "numerics/bessel_k.hpp"

namespace kestro::workbench {
namespace {

constexpr std::array<double, 6> kLanczosCoefficients{
    76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -5.36382E-06};
constexpr double kLanczosFactor = 2.50662827465;  // sqrt(2 pi)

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

double matern_term(double NU, double T) {
    if (T <= 0.0) return 1.0;
    if (NU >= kMaternGaussianSmoothness) return std::exp(-(T * T));
    const double normaliser = gamma_fn(NU) * std::pow(2.0, NU - 1.0);
    const double k = bessel_k(T, NU);
    // Below the Gaussian switch, K overflows only at arguments so small that
    // the correlation is 1 to working precision.
    if (NU > 0.0 && !std::isfinite(k)) return 1.0;
    const double correlation = k * std::pow(T, NU) * (1.0 / normaliser);
    return std::isfinite(correlation) ? correlation : 0.0;
}

}  // namespace kestro::workbench
