#pragma once
// The modified Bessel function of the second kind of real order, by Temme's
// series below the switch point 2 and Steed's continued fraction from it on,
// with the Chebyshev expansions of its gamma-function terms.
#include <optional>
#include <span>

namespace kestro::workbench {

// K_NU(X) for X > 0 and NU >= 0; 0 for X <= 0, X infinite or NU < 0 (and for
// arguments that are not numbers). An order beyond the 16-bit recurrence
// count (NU above 32767) has no value: NaN. K underflows to 0 for large X and
// overflows to infinity for X small against NU.
double bessel_k(double X, double NU);

// K_NU(X) = value x e^logScale, for the arguments where K itself lies beyond
// the doubles: a large order at a small argument, or a large argument. The
// value is 0 where bessel_k gives 0 and NaN where it gives NaN; it still
// overflows for an argument below about 1e-200.
struct ScaledBesselK {
    double value = 0;
    double logScale = 0;
};
ScaledBesselK bessel_k_scaled(double X, double NU);

struct BesselGammaTerms {
    double gam1 = 0;   // (1/Gamma(1 - XMU) - 1/Gamma(1 + XMU)) / (2 XMU)
    double gam2 = 0;   // (1/Gamma(1 - XMU) + 1/Gamma(1 + XMU)) / 2
    double gampl = 0;  // 1/Gamma(1 + XMU)
    double gammi = 0;  // 1/Gamma(1 - XMU)
};

// The four terms for |XMU| <= 1/2, from the first five coefficients of each
// expansion.
BesselGammaTerms bessel_gamma_terms(double XMU);

// What a caller shows when chebyshev_eval's argument lies outside [A, B].
inline constexpr const char* kChebyshevOutOfRange = "X not in range.";

// The Chebyshev series with coefficients C[0..M-1] (the first counting half;
// M is limited to C's size) on [A, B] at X; no value when X lies outside
// [A, B] (the Bessel function's own arguments never do) or C is empty.
std::optional<double> chebyshev_eval(double A, double B, std::span<const double> C, int M, double X);

double sinh_fn(double X);
double cosh_fn(double X);

}  // namespace kestro::workbench
