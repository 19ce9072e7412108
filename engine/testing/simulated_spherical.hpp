/*
 * Positions are drawn first, then their covariance matrix is factored into a lower triangle L, and
 * the values are 10 plus L times a vector of independent standard normal numbers, which gives them
 * the wanted covariance. One generator supplies the positions and then the normals, so adding or
 * moving a draw changes the field a seed gives.
 */
#pragma once
// A Gaussian field with a spherical variogram, simulated exactly (Cholesky
// factor of the covariance) on 900 points jittered about a 30 x 30 lattice of
// spacing 4, mean 10. Fixed seeds only.
#include <cmath>
#include <random>
#include <vector>

namespace kestro::engine::testing {

struct Simulated {
    std::vector<float> X, Y, Z;
};

inline Simulated simulateSpherical(double C0, double C1, double A1, unsigned seed) {
    std::mt19937_64 engine(seed);
    // The top 53 bits scaled by 2^-53 give a number in [0, 1) that does not depend on a library's
    // own distribution code.
    const auto uniform = [&engine] { return std::ldexp(static_cast<double>(engine() >> 11), -53); };
    Simulated points;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) {
            points.X.push_back(static_cast<float>(4.0 * column + 2.0 * uniform()));
            points.Y.push_back(static_cast<float>(4.0 * row + 2.0 * uniform()));
        }
    const std::size_t n = points.X.size();
    std::vector<double> L(n * n, 0.0);  // lower factor, row-major
    const auto covariance = [&](std::size_t i, std::size_t j) {
        // C0 counts only for a point with itself; two different points share at most C1.
        if (i == j) return C0 + C1;
        const double dx = double(points.X[i]) - points.X[j], dy = double(points.Y[i]) - points.Y[j];
        const double h = std::sqrt(dx * dx + dy * dy);
        if (h >= A1) return 0.0;
        const double r = h / A1;
        // At half the range, r = 0.5 gives C1 x (1 - 0.75 + 0.0625) = 0.3125 C1; at r = 1 it
        // reaches 0, so it joins the branch above without a step.
        return C1 * (1.0 - 1.5 * r + 0.5 * r * r * r);
    };
    // Columns go left to right, since column j needs the finished columns before it.
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = covariance(j, j);
        for (std::size_t k = 0; k < j; ++k) diagonal -= L[j * n + k] * L[j * n + k];
        L[j * n + j] = std::sqrt(diagonal);
        for (std::size_t i = j + 1; i < n; ++i) {
            double sum = covariance(i, j);
            for (std::size_t k = 0; k < j; ++k) sum -= L[i * n + k] * L[j * n + k];
            L[i * n + j] = sum / L[j * n + j];
        }
    }
    std::vector<double> normal(n);
    for (std::size_t k = 0; k < n; k += 2) {  // Box-Muller pairs
        // 1 - uniform() lies in (0, 1], so the logarithm never gets 0.
        const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
        const double angle = 2.0 * 3.141592653589793 * uniform();
        normal[k] = radius * std::cos(angle);
        if (k + 1 < n) normal[k + 1] = radius * std::sin(angle);
    }
    for (std::size_t i = 0; i < n; ++i) {
        double value = 10.0;
        for (std::size_t k = 0; k <= i; ++k) value += L[i * n + k] * normal[k];
        points.Z.push_back(static_cast<float>(value));
    }
    return points;
}

}  // namespace kestro::engine::testing
