// Modified Bessel function of the second kind of real order: Temme's series
// for small arguments, a continued fraction with the Wronskian or backward
// recurrence above, and forward recurrence for the higher orders.
#include "engine/fit/bessel_and_gamma.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/fit/integer_conversion.hpp"

namespace kestro::fit {
namespace {

// Machine constants of 64-bit reals.
constexpr double kEpsilon = 2.22e-16;
constexpr double kSqrtSmallest = 1.49e-154;  // an order below this is taken as 0
constexpr double kTinyArgument = 1e-10;      // below this the short series suffices
constexpr double kSmallest = 2.23e-308;
constexpr double kInfinity = 1.79e308;
constexpr double kLargestPlainArgument = 705.342;  // beyond it e^-X underflows

constexpr double kLogTwoMinusEuler = 0.11593151565841244881;
constexpr double kSqrtTwoOverPi = 0.797884560802865364;

// log(Gamma(1+a))/a + Euler's constant.
constexpr std::array<double, 8> kP = {
    0.805629875690432845e00, 0.204045500205365151e02, 0.157705605106676174e03,
    0.536671116469207504e03, 0.900382759291288778e03, 0.730923886650660393e03,
    0.229299301509425145e03, 0.822467033424113231e00};
// The leading coefficient 1 is not stored: the evaluation starts t1 at 1.0 and multiplies it in.
// P(8) is used apart from the other seven entries of kP, as the constant term.
constexpr std::array<double, 7> kQ = {
    0.294601986247850434e02, 0.277577868510221208e03, 0.120670325591027438e04,
    0.276291444159791519e04, 0.344374050506564618e04, 0.221063190113378647e04,
    0.572267338359892221e03};
// (1 - a pi / sin(a pi)) / (2 a).
constexpr std::array<double, 5> kR = {
    -0.48672575865218401848e+0, 0.13079485869097804016e+2, -0.10196490580880537526e+3,
    0.34765409106507813131e+3, 0.34958981245219347820e-3};
// The leading 1 is implied here too; in kR the last entry is the one that starts the evaluation.
constexpr std::array<double, 4> kS = {
    -0.25579105509976461286e+2, 0.21257260432226544008e+3, -0.61069018684944109624e+3,
    0.42269668805777760407e+3};
// sinh(y)/y.
constexpr std::array<double, 6> kT = {
    0.16125990452916363814e-9, 0.25051878502858255354e-7, 0.27557319615147964774e-5,
    0.19841269840928373686e-3, 0.83333333333821477994e-2, 0.16666666666666666446e+0};
// Term counts of the recurrences and the bound of the forward recurrence.
constexpr std::array<double, 6> kEstimateTerms = {5.20583e1, 5.7607e0, 2.7782e0,
                                                  1.44303e1, 1.853004e2, 9.3715e0};
constexpr std::array<double, 7> kEstimateForward = {4.18341e1, 7.1075e0, 6.4306e0, 4.25110e1,
                                                    1.35633e0, 8.45096e1, 2.0e1};

// One-based views of the tables, as the recurrences are written that way.
constexpr double P(int i) { return kP[static_cast<std::size_t>(i - 1)]; }
constexpr double Q(int i) { return kQ[static_cast<std::size_t>(i - 1)]; }
constexpr double R(int i) { return kR[static_cast<std::size_t>(i - 1)]; }
constexpr double S(int i) { return kS[static_cast<std::size_t>(i - 1)]; }
constexpr double T(int i) { return kT[static_cast<std::size_t>(i - 1)]; }
constexpr double ESTM(int i) { return kEstimateTerms[static_cast<std::size_t>(i - 1)]; }
constexpr double ESTF(int i) { return kEstimateForward[static_cast<std::size_t>(i - 1)]; }

// Term counts are small positive numbers; the clamp only guards the conversion.
constexpr std::int32_t kMostTerms = 1000000;

// Turns ratios K(v+1)/K(v) in slots first..NB into values, while they fit.
std::int32_t multiplyRatios(std::span<double> BK, std::int32_t NB, std::int32_t ncalc) {
    // Slots 1..ncalc hold values on entry. With NB = 3, ncalc = 1 and slots {2, 3, 4} the loop
    // makes 2*3 = 6, then 6*4 = 24, and returns 3. It must run upward, as each product needs the
    // finished value before it.
    for (std::int32_t i = ncalc + 1; i <= NB; ++i) {
        const auto slot = static_cast<std::size_t>(i - 1);
        // Dividing tests for overflow without causing it. Stopping leaves this slot and the later
        // ones as ratios.
        if (BK[slot - 1] >= kInfinity / BK[slot]) {
            return ncalc;
        }
        BK[slot] = BK[slot - 1] * BK[slot];
        ncalc = i;
    }
    return ncalc;
}

}  // namespace

// Each range of X either fills BK itself and returns, or leaves bk1 = K(nu), bk2 = K(nu+1) and
// wminf, the order up to which plain forward recurrence is tried. The common end then climbs from
// these two to the requested orders.
std::int32_t BESSEL_K_REAL(double X, double ALPHA, std::int32_t NB, std::int32_t IZE,
                           std::span<double> BK) {
    const double ex = X;
    double nu = ALPHA;
    // Gives -2 for NB >= 0 and less for a negative NB, which leaves -1 free to report overflow
    // further down.
    std::int32_t ncalc = std::min(NB, 0) - 2;
    // A NaN in X or ALPHA fails its comparison and is rejected. NB > 0 stands first so that the
    // cast to size_t does not see a negative count.
    const bool accepted = NB > 0 && BK.size() >= static_cast<std::size_t>(NB) && ex > 0.0 &&
                          nu >= 0.0 && nu < 1.0 && (IZE == 1 || IZE == 2) &&
                          (IZE != 1 || ex <= kLargestPlainArgument);
    if (!accepted) {
        return ncalc;
    }
    auto bk = [&BK](std::int32_t j) -> double& { return BK[static_cast<std::size_t>(j - 1)]; };

    // Work with an order in [-1/2, 1/2]; k = 1 means one order more is needed.
    std::int32_t k = 0;
    // nu is squared below, and the square of a smaller order would leave the normal range of a
    // 64-bit real.
    if (nu < kSqrtSmallest) {
        nu = 0.0;
    } else if (nu > 0.5) {
        // ALPHA = 0.75 becomes nu = -0.25 with k = 1. K is even in its order, so bk1 is K(0.25),
        // and bk2, of order nu + 1 = 0.75, is the first value asked for.
        k = 1;
        nu = nu - 1.0;
    }
    double twonu = nu + nu;
    // How many orders lie above nu: NB = 3 with k = 1 gives 3, for nu+1, nu+2 and nu+3.
    const std::int32_t iend = NB + k - 1;
    double c = nu * nu;
    double d3 = -c;
    double bk1 = 0.0;
    double bk2 = 0.0;
    double ratio = 0.0;
    double wminf = 0.0;

    if (ex <= 1.0) {
        // P0 = Gamma(1+nu) (2/x)^nu, Q0 = Gamma(1-nu) (x/2)^nu.
        double d1 = 0.0;
        double d2 = P(1);
        double t1 = 1.0;
        double t2 = Q(1);
        // Splits both polynomials into even and odd powers of nu, with c = nu*nu. Once d1 and t1
        // are multiplied by nu, the sums give the quotient at nu and the differences give it at
        // -nu, so one pass serves both gamma functions.
        for (int i = 2; i <= 7; i += 2) {
            d1 = c * d1 + P(i);
            d2 = c * d2 + P(i + 1);
            t1 = c * t1 + Q(i);
            t2 = c * t2 + Q(i + 1);
        }
        d1 = nu * d1;
        t1 = nu * t1;
        double f1 = std::log(ex);
        double f0 = kLogTwoMinusEuler + nu * (P(8) - nu * (d1 + d2) / (t1 + t2)) - f1;
        double q0 = std::exp(-nu * (kLogTwoMinusEuler - nu * (P(8) + nu * (d1 - d2) / (t1 - t2)) - f1));
        f1 = nu * f0;
        double p0 = std::exp(f1);
        d1 = R(5);
        t1 = 1.0;
        for (int i = 1; i <= 4; ++i) {
            d1 = c * d1 + R(i);
            t1 = c * t1 + S(i);
        }
        // d2 is sinh(f1)/nu with f1 = nu*f0. For nu = 0 that would be 0/0, so small f1 uses the
        // series f0 * sinh(f1)/f1, which gives f0 there; the direct division is reached with a
        // nonzero nu.
        if (std::abs(f1) <= 0.5) {
            f1 = f1 * f1;
            d2 = 0.0;
            for (int i = 1; i <= 6; ++i) {
                d2 = f1 * d2 + T(i);
            }
            d2 = f0 + f0 * f1 * d2;
        } else {
            d2 = std::sinh(f1) / nu;
        }
        f0 = d2 - nu * d1 / (t1 * p0);
        if (ex <= kTinyArgument) {
            // K(nu, x) and x K(nu+1, x)/K(nu, x) from the leading terms.
            bk(1) = f0 + ex * f0;
            // To first order in x, f0 + ex*f0 carries the factor e^x; the plain value takes it off
            // again with 1 - x.
            if (IZE == 1) {
                bk(1) = bk(1) - ex * bk(1);
            }
            ratio = p0 / f0;
            // ratio / ex overflows once ratio reaches ex * kInfinity, so c is the limit for the
            // tests below.
            c = ex * kInfinity;
            if (k != 0) {
                ncalc = -1;
                if (bk(1) >= c / ratio) {
                    return ncalc;
                }
                // Moves slot 1 up to order nu+1. For so small an x the next ratios are 2v/x, so
                // twonu alone stands for x times the ratio: ALPHA = 0.75 gives -0.5 + 2 = 1.5.
                bk(1) = ratio * bk(1) / ex;
                twonu = twonu + 2.0;
                ratio = twonu;
            }
            ncalc = 1;
            if (NB == 1) {
                return ncalc;
            }
            ncalc = -1;
            for (std::int32_t i = 2; i <= NB; ++i) {
                if (ratio >= c) {
                    return ncalc;
                }
                bk(i) = ratio / ex;
                twonu = twonu + 2.0;
                ratio = twonu;
            }
            return multiplyRatios(BK, NB, 1);
        }
        // 1e-10 < x <= 1: Temme's series for K(nu) and K(nu+1).
        c = 1.0;
        const double x2by4 = ex * ex / 4.0;
        p0 = 0.5 * p0;
        q0 = 0.5 * q0;
        d1 = -1.0;
        d2 = 0.0;
        bk1 = 0.0;
        bk2 = 0.0;
        f1 = f0;
        const double f2 = p0;
        // In pass n, d1 = 2n-1, d2 = n, d3 = n*n - nu*nu and c = (x*x/4)^n / n!. f0 must be
        // updated from the old p0 and q0 before these are divided, while t2 needs the new p0. Both
        // sums have to settle before the loop ends.
        do {
            d1 = d1 + 2.0;
            d2 = d2 + 1.0;
            d3 = d1 + d3;
            c = x2by4 * c / d2;
            f0 = (d2 * f0 + p0 + q0) / d3;
            p0 = p0 / (d2 - nu);
            q0 = q0 / (d2 + nu);
            t1 = c * f0;
            t2 = c * (p0 - d2 * f0);
            bk1 = bk1 + t1;
            bk2 = bk2 + t2;
        } while (std::abs(t1 / (f1 + bk1)) > kEpsilon || std::abs(t2 / (f2 + bk2)) > kEpsilon);
        bk1 = f1 + bk1;
        bk2 = 2.0 * (f2 + bk2) / ex;
        // The series yields plain values, so scaling multiplies by e^x. The branches for larger x
        // work the other way: they yield scaled values and multiply by e^-x for IZE 1.
        if (IZE == 2) {
            const double scale = std::exp(ex);
            bk1 = bk1 * scale;
            bk2 = bk2 * scale;
        }
        wminf = ESTF(1) * ex + ESTF(2);
    } else if (kEpsilon * ex > 1.0) {
        // x > 1/eps: the asymptotic form, the same for every order.
        bk1 = 1.0 / (kSqrtTwoOverPi * std::sqrt(ex));
        for (std::int32_t i = 1; i <= NB; ++i) {
            bk(i) = bk1;
        }
        return NB;
    } else {
        const double twox = ex + ex;
        double blpha = 0.0;
        ratio = 0.0;
        if (ex <= 4.0) {
            // K(nu+1)/K(nu) by a continued fraction ...
            double d2 = std::trunc(ESTM(1) / ex + ESTM(2));
            std::int32_t m = truncateToInt32(d2, 0, kMostTerms);
            double d1 = d2 + d2;
            d2 = d2 - 0.5;
            d2 = d2 * d2;
            // Runs the fraction from its tail. With j counting down from the term count, d1 = 2j
            // and d2 = (j - 1/2)^2; d1 must drop first, because the difference of two neighbouring
            // squares is the new d1.
            for (std::int32_t i = 2; i <= m; ++i) {
                d1 = d1 - 2.0;
                d2 = d2 - d1;
                ratio = (d3 + d2) / (twox + d1 - ratio);
            }
            // ... I(|nu|) and I(|nu|+1) by backward recurrence, K(nu) from the Wronskian.
            d2 = std::trunc(ESTM(3) * ex + ESTM(4));
            m = truncateToInt32(d2, 0, kMostTerms);
            c = std::abs(nu);
            d3 = c + c;
            d1 = d3 - 1.0;
            // An arbitrary tiny start. f0, f1, f2 and blpha all scale with it, and it cancels in
            // the quotient that gives bk1.
            double f1 = kSmallest;
            double f0 = (2.0 * (c + d2) / ex + 0.5 * ex / (c + d2 + 1.0)) * kSmallest;
            double f2 = 0.0;
            for (std::int32_t i = 3; i <= m; ++i) {
                d2 = d2 - 1.0;
                f2 = (d3 + d2 + d2) * f0;
                blpha = (1.0 + d1 / d2) * (f2 + blpha);
                f2 = f2 / ex + f1;
                f1 = f0;
                f0 = f2;
            }
            f1 = (d3 + 2.0) * f0 / ex + f1;
            d1 = 0.0;
            double t1 = 1.0;
            // Here the order is c = |nu|, so one sign is enough and both polynomials are evaluated
            // straight through.
            for (int i = 1; i <= 7; ++i) {
                d1 = c * d1 + P(i);
                t1 = c * t1 + Q(i);
            }
            const double p0 =
                std::exp(c * (kLogTwoMinusEuler + c * (P(8) - c * d1 / t1) - std::log(ex))) / ex;
            f2 = (c + 0.5 - ratio) * f1 / ex;
            bk1 = p0 + (d3 * f0 - f2 + f0 + blpha) / (f2 + f1 + f0) * p0;
            if (IZE == 1) {
                bk1 = bk1 * std::exp(-ex);
            }
            wminf = ESTF(3) * ex + ESTF(4);
        } else {
            // x > 4: K(nu) and K(nu+1)/K(nu) by backward recurrence.
            double dm = std::trunc(ESTM(5) / ex + ESTM(6));
            // x = 10 gives 18.53 + 9.37 = 27.90, so 27 terms. The loop builds ratio as above and
            // gathers in blpha the sum that normalises K(nu).
            const std::int32_t m = truncateToInt32(dm, 0, kMostTerms);
            double d2 = dm - 0.5;
            d2 = d2 * d2;
            double d1 = dm + dm;
            for (std::int32_t i = 2; i <= m; ++i) {
                dm = dm - 1.0;
                d1 = d1 - 2.0;
                d2 = d2 - d1;
                ratio = (d3 + d2) / (twox + d1 - ratio);
                blpha = (ratio + ratio * blpha) / dm;
            }
            bk1 = 1.0 / ((kSqrtTwoOverPi + kSqrtTwoOverPi * blpha) * std::sqrt(ex));
            if (IZE == 1) {
                bk1 = bk1 * std::exp(-ex);
            }
            // The bound grows with x up to 20 and is constant beyond: x = 10 gives 84.5, x >= 20
            // gives 1.35633 * 20 + 84.5096 = 111.6.
            wminf = ESTF(5) * (ex - std::abs(ex - ESTF(7))) + ESTF(6);
        }
        bk2 = bk1 + bk1 * (nu + 0.5 - ratio) / ex;
    }

    // Forward recurrence while no overflow threatens, then ratios.
    ncalc = NB;
    bk(1) = bk1;
    // NB = 1 with k = 0 has to leave here, before bk2 is written to slot 2, which BK need not
    // have.
    if (iend == 0) {
        return ncalc;
    }
    // The slot of bk2: 2 for k = 0, or 1 for k = 1, where it replaces the bk1 just stored.
    std::int32_t j = 2 - k;
    if (j > 0) {
        bk(j) = bk2;
    }
    if (iend == 1) {
        return ncalc;
    }
    const std::int32_t last = truncateToInt32(wminf - nu, 0, iend);
    std::int32_t done = 1;
    for (std::int32_t i = 2; i <= last; ++i) {
        // Test before stepping so that bk1, bk2 and twonu stay the last two
        // plain orders, from which the ratios below continue correctly.
        const double nextTwonu = twonu + 2.0;
        // For x below 1, bk2 / ex could itself overflow, so the limit is multiplied by ex instead;
        // for larger x dividing bk2 is the harmless direction.
        const bool overflows = ex < 1.0 ? bk2 >= (kInfinity / nextTwonu) * ex
                                        : bk2 / ex >= kInfinity / nextTwonu;
        if (overflows) {
            break;
        }
        const double previous = bk1;
        bk1 = bk2;
        twonu = nextTwonu;
        bk2 = twonu / ex * bk1 + previous;
        done = i;
        j = j + 1;
        if (j > 0) {
            bk(j) = bk2;
        }
    }
    if (done == iend) {
        return ncalc;
    }
    // From here the recurrence K(v+1) = (2v/x) K(v) + K(v-1) is carried on as ratios, r' = 2v/x +
    // 1/r, which stay moderate where the values would not.
    ratio = bk2 / bk1;
    const std::int32_t next = done + 1;
    ncalc = -1;
    for (std::int32_t i = next; i <= iend; ++i) {
        twonu = twonu + 2.0;
        ratio = twonu / ex + 1.0 / ratio;
        j = j + 1;
        if (j > 1) {
            bk(j) = ratio;
        } else {
            if (bk2 >= kInfinity / ratio) {
                return ncalc;
            }
            bk2 = ratio * bk2;
        }
    }
    // Number of slots already holding values: done = 3 gives 4 for k = 0, but 3 for k = 1, where
    // order nu itself has no slot.
    ncalc = std::max(next - k, 1);
    if (ncalc == 1) {
        bk(1) = bk2;
    }
    if (NB == 1) {
        return ncalc;
    }
    // The step bound may have ended the plain recurrence before overflow was near, so the ratios
    // are still turned into values as far as they fit.
    return multiplyRatios(BK, NB, ncalc);
}

}  // namespace kestro::fit
