#include "frontend/workbench/numerics/bessel_k.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kestro::workbench {
namespace {

// Chebyshev coefficients of the Gamma1 and Gamma2 terms; the tables are kept
// whole, the expansions use their first kGammaTermsUsed coefficients.
constexpr std::array<double, 7> kGamma1Coefficients{
    -1.14202268037117, 0.0065165112670737, 0.0003087090173086, -3.4706269649E-06,
    6.9437664E-09, 3.67795E-11, -1.356E-13};
constexpr std::array<double, 8> kGamma2Coefficients{
    1.8437405873009, -0.0768528408447867, 0.0012719271366546, -4.9717367042E-06,
    -3.31261198E-08, 2.423096E-10, -1.702E-13, -1.49E-15};
constexpr int kGammaTermsUsed = 5;

// Relative accuracy at which the series and continued fractions stop.
constexpr double kEps = 1e-10;
// Cap on the terms of each series or continued fraction.
constexpr int kMaxIterations = 10000;
// Below this argument Temme's series converges fast; from it on the continued fraction does.
constexpr double kSeriesLimit = 2.0;
// The recurrence count is a 16-bit integer: orders beyond it have no value.
constexpr double kLargestOrder = 32767.0;
constexpr double kPi = 3.14159265358979;

// Above this the upward recurrence scales its pair down to 1, keeping the
// scale apart, so that a large order at a small argument does not overflow.
constexpr double kRescaleAbove = 1e250;

struct KPair {
    double order;     // K of the reduced order xmu
    double orderUp;   // K of order xmu + 1
};

// Temme's series for X < 2.
KPair seriesBelowTwo(double X, double xmu) {
    const double xmu2 = xmu * xmu;
    const double x2 = 0.5 * X;
    const double pimu = kPi * xmu;
    const double fact = std::fabs(pimu) < kEps ? 1.0 : pimu / std::sin(pimu);
    double d = -std::log(x2);
    double e = xmu * d;
    const double fact2 = std::fabs(e) < kEps ? 1.0 : sinh_fn(e) / e;
    const BesselGammaTerms terms = bessel_gamma_terms(xmu);
    double ff = fact * (terms.gam1 * cosh_fn(e) + terms.gam2 * fact2 * d);
    double sum = ff;
    e = std::exp(e);
    double p = 0.5 * e / terms.gampl;
    double q = 0.5 / (e * terms.gammi);
    double c = 1.0;
    d = x2 * x2;
    double sum1 = p;
    for (int i = 1; i <= kMaxIterations; ++i) {
        ff = (i * ff + p + q) / (i * static_cast<double>(i) - xmu2);
        c = c * d / i;
        p = p / (i - xmu);
        q = q / (i + xmu);
        const double del = c * ff;
        sum += del;
        sum1 += c * (p - i * ff);
        if (std::fabs(del) < std::fabs(sum) * kEps) break;
    }
    return {sum, sum1 * 2.0 / X};
}

// Steed's continued fraction for X >= 2, both values divided by e^-X.
KPair continuedFractionFromTwo(double X, double xmu) {
    double b = 2.0 * (1.0 + X);
    double d = 1.0 / b;
    double h = d;
    double delh = d;
    double q1 = 0.0;
    double q2 = 1.0;
    const double a1 = 0.25 - xmu * xmu;
    double q = a1;
    double c = a1;
    double a = -a1;
    double s = 1.0 + q * delh;
    for (int i = 2; i <= kMaxIterations; ++i) {
        a -= 2.0 * (i - 1);
        c = -a * c / i;
        const double qnew = (q1 - b * q2) / a;
        q1 = q2;
        q2 = qnew;
        q += c * qnew;
        b += 2.0;
        d = 1.0 / (b + a * d);
        delh = (b * d - 1.0) * delh;
        h += delh;
        const double dels = q * delh;
        s += dels;
        if (std::fabs(dels / s) < kEps) break;
    }
    h = a1 * h;
    // Without its factor e^-X, which the caller keeps as a scale.
    const double order = std::sqrt(kPi / (2.0 * X)) / s;
    return {order, order * (xmu + X + 0.5 - h) / X};
}

}  // namespace

ScaledBesselK bessel_k_scaled(double X, double NU) {
    if (!(X > 0.0) || !(NU >= 0.0) || std::isinf(X)) return {0.0, 0.0};
    if (NU > kLargestOrder) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    // K alone is wanted: the I functions that Temme's method can form on the
    // way (a continued fraction and a downward recurrence) are not needed.
    const int steps = static_cast<int>(std::floor(NU + 0.5));
    const double xmu = NU - steps;  // |xmu| <= 1/2
    KPair k{};
    double logScale = 0.0;
    if (X < kSeriesLimit) {
        k = seriesBelowTwo(X, xmu);
    } else {
        k = continuedFractionFromTwo(X, xmu);
        logScale = -X;
    }
    const double xi2 = 2.0 / X;
    for (int i = 1; i <= steps; ++i) {
        const double next = (xmu + i) * xi2 * k.orderUp + k.order;
        k.order = k.orderUp;
        k.orderUp = next;
        const double size = std::fabs(k.orderUp);
        if (size > kRescaleAbove && std::isfinite(size)) {
            k.order /= size;
            k.orderUp = 1.0;  // K is positive
            logScale += std::log(size);
        }
    }
    return {k.order, logScale};
}

double bessel_k(double X, double NU) {
    const ScaledBesselK k = bessel_k_scaled(X, NU);
    return k.value * std::exp(k.logScale);
}

BesselGammaTerms bessel_gamma_terms(double XMU) {
    const double xx = 8.0 * XMU * XMU - 1.0;
    BesselGammaTerms terms;
    terms.gam1 = chebyshev_eval(-1.0, 1.0, kGamma1Coefficients, kGammaTermsUsed, xx).value_or(0.0);
    terms.gam2 = chebyshev_eval(-1.0, 1.0, kGamma2Coefficients, kGammaTermsUsed, xx).value_or(0.0);
    terms.gampl = terms.gam2 - XMU * terms.gam1;
    terms.gammi = terms.gam2 + XMU * terms.gam1;
    return terms;
}

std::optional<double> chebyshev_eval(double A, double B, std::span<const double> C, int M, double X) {
    if ((X - A) * (X - B) > 0.0 || C.empty()) return std::nullopt;
    const int terms = std::clamp(M, 1, static_cast<int>(C.size()));
    double d = 0.0;
    double dd = 0.0;
    const double y = (2.0 * X - A - B) / (B - A);
    const double y2 = 2.0 * y;
    for (int j = terms - 1; j >= 1; --j) {
        const double saved = d;
        d = y2 * d - dd + C[static_cast<std::size_t>(j)];
        dd = saved;
    }
    return y * d - dd + 0.5 * C[0];
}

// The library's forms: (e^X - e^-X)/2 written out loses most of its digits to
// cancellation for the small X that Temme's series divides by.
double sinh_fn(double X) {
    return std::sinh(X);
}

double cosh_fn(double X) {
    return std::cosh(X);
}

}  // namespace kestro::workbench
