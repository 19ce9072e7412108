#include "engine/fit/matern.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/fit/bessel_and_gamma.hpp"
#include "engine/fit/integer_conversion.hpp"

namespace kestro::fit {
namespace {

// Orders f, f+1, ..., f+n with n below the Gaussian switch: at most 50 values.
constexpr std::int32_t kBesselSlots = 50;

}  // namespace

double maternCorrelation(double A, double NU, double H) {
    if (H <= 0.0) {
        return 1.0;
    }
    const double x = H / A;
    if (NU >= kMaternGaussianSmoothness) {
        return std::exp(-(x * x));
    }
    if (x > kMaternLargestScaledDistance) {
        return 0.0;
    }
    const double normaliser = std::pow(2.0, NU - 1.0) * GAMMA_FUNCTION(NU);
    const std::int32_t whole = truncateToInt32(NU, 0, kBesselSlots - 1);
    const double fraction = NU - whole;
    const std::int32_t orders = whole + 1;
    std::array<double, kBesselSlots> bessel{};
    const std::int32_t computed = BESSEL_K_REAL(x, fraction, orders, 1, bessel);
    if (computed < orders) {
        // K of order NU overflows only for x so small that the correlation
        // is 1 to working precision; the last slot then holds no value.
        return 1.0;
    }
    return std::pow(x, NU) * bessel[static_cast<std::size_t>(whole)] / normaliser;
}

float maternVariogram(float C0, float C1, float A1, float ALFA, float H) {
    const auto rho = static_cast<float>(
        maternCorrelation(static_cast<double>(A1), static_cast<double>(ALFA), static_cast<double>(H)));
    return C0 + C1 * (1.0f - rho);
}

}  // namespace kestro::fit
