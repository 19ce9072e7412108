// Gamma function by a rational approximation on [1, 2], the recurrence
// to reach it from below 12, Stirling's series above, and the reflection
// formula for non-positive arguments.
#include "engine/fit/bessel_and_gamma.hpp"

#include "engine/fit/integer_conversion.hpp"

#include <array>
#include <cmath>

namespace kestro::fit {
namespace {

constexpr double kPi = 3.1415926535897932384626434;
constexpr double kLogSqrtTwoPi = 0.9189385332046727417803297;
// Below this an argument is so close to 0 that 1/Y is the value.
constexpr double kEpsilon = 2.22e-16;
constexpr double kSmallestNormal = 2.23e-308;
// Above this the value overflows a 64-bit real.
constexpr double kLargestArgument = 171.624;
// Stands in for infinity as a finite number, so callers can compare with it or divide by it.
constexpr double kInfinity = 1.79e308;

constexpr std::array<double, 8> kNumerator = {
    -1.71618513886549492533811e+0, 2.47656508055759199108314e+1,
    -3.79804256470945635097577e+2, 6.29331155312818442661052e+2,
    8.66966202790413211295064e+2,  -3.14512729688483675254357e+4,
    -3.61444134186911729807069e+4, 6.64561438202405440627855e+4};
constexpr std::array<double, 8> kDenominator = {
    -3.08402300119738975254353e+1, 3.15350626979604161529144e+2,
    -1.01515636749021914166146e+3, -3.10777167157231109440444e+3,
    2.25381184209801510330112e+4,  4.75584627752788110767815e+3,
    -1.34659959864969306392456e+5, -1.15132259675553483497211e+5};
constexpr std::array<double, 7> kStirling = {
    -1.910444077728e-03,          8.4171387781295e-04,
    -5.952379913043012e-04,       7.93650793500350248e-04,
    -2.777777777777681622553e-03, 8.333333333333333331554247e-02,
    5.7083835261e-03};

}  // namespace

// Maps X to a positive y, computes gamma there and undoes the mapping at the end. A NaN fails the
// comparisons, passes through the Stirling branch and comes back as NaN.
double GAMMA_FUNCTION(double X) {
    bool negate = false;
    double reflection = 1.0;
    double y = X;
    if (y <= 0.0) {
        y = -X;
        const double wholePart = std::trunc(y);
        const double fraction = y - wholePart;
        if (fraction == 0.0) {
            return kInfinity;  // a pole
        }
        // The sine is taken of the fraction alone to keep its precision; the sign for an odd whole
        // part is put back later. X = -2.5 gives whole part 2, reflection -pi and y = 3.5, so the
        // result is -3.1416 / 3.3234 = -0.9453.
        negate = std::fmod(wholePart, 2.0) != 0.0;
        reflection = -kPi / std::sin(kPi * fraction);
        y = y + 1.0;
    }

    double result = 0.0;
    // Reflected arguments are at least 1 by now, so this concerns tiny positive X.
    if (y < kEpsilon) {
        return y >= kSmallestNormal ? 1.0 / y : kInfinity;
    }
    if (y < 12.0) {
        const double original = y;
        double z = 0.0;
        std::int32_t steps = 0;
        if (y < 1.0) {
            z = y;
            y = y + 1.0;
        } else {
            // y = 4.3 gives 3 steps, y = 1.3 and z = 0.3; the result is then multiplied by 1.3,
            // 2.3 and 3.3.
            steps = truncateToInt32(y, 1, 12) - 1;
            y = y - steps;
            z = y - 1.0;
        }
        double numerator = 0.0;
        double denominator = 1.0;
        for (std::size_t i = 0; i < kNumerator.size(); ++i) {
            numerator = (numerator + kNumerator[i]) * z;
            denominator = denominator * z + kDenominator[i];
        }
        result = numerator / denominator + 1.0;
        // Below 1 the value was computed at y + 1 and is divided back. Between 1 and 2 original
        // equals y and neither correction applies.
        if (original < y) {
            result = result / original;
        } else if (original > y) {
            for (std::int32_t i = 0; i < steps; ++i) {
                result = result * y;
                y = y + 1.0;
            }
        }
    } else {
        if (y > kLargestArgument) {
            return kInfinity;
        }
        const double ySquared = y * y;
        double sum = kStirling[6];
        // Horner's scheme in 1/y^2. What follows assembles the logarithm of gamma, so exp comes
        // last.
        for (std::size_t i = 0; i < 6; ++i) {
            sum = sum / ySquared + kStirling[i];
        }
        sum = sum / y - y + kLogSqrtTwoPi;
        sum = sum + (y - 0.5) * std::log(y);
        result = std::exp(sum);
    }
    if (negate) {
        result = -result;
    }
    // 1.0 marks an argument that was not reflected; a real reflection factor is at most -pi, so
    // the two cannot be confused.
    if (reflection != 1.0) {
        result = reflection / result;
    }
    return result;
}

}  // namespace kestro::fit
