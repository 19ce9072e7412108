#pragma once
// Independent reference values for the kriging tests: the models in double
// precision, block averages by brute force and a dense Gaussian-elimination
// solve of the kriging system, written here without the engine's code.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/kriging/point_gamma.hpp"

namespace kestro::engine::testing {

using Gamma = std::function<double(double)>;

// Separations below this are one point, as in the engine.
inline constexpr double kSamePoint = 1E-6;

inline Gamma sphericalGamma(double C0, double C1, double A1) {
    return [=](double h) {
        if (h < kSamePoint) return 0.0;
        if (h >= A1) return C0 + C1;
        const double t = h / A1;
        return C0 + C1 * (1.5 * t - 0.5 * t * t * t);
    };
}
inline Gamma exponentialGamma(double C0, double C1, double A1) {
    return [=](double h) { return h < kSamePoint ? 0.0 : C0 + C1 * (1.0 - std::exp(-h / A1)); };
}
inline Gamma gaussianGamma(double C0, double C1, double A1) {
    return [=](double h) {
        return h < kSamePoint ? 0.0 : C0 + C1 * (1.0 - std::exp(-(h / A1) * (h / A1)));
    };
}
// Model 4 below its range: C0 + (C1/A1) h.
inline Gamma linearGamma(double C0, double slope) {
    return [=](double h) { return h < kSamePoint ? 0.0 : C0 + slope * h; };
}

inline PointGammaSettings isotropicModel(std::int32_t MODTYP, float CO, float C1, float A1) {
    fit::ModelSettings model;
    model.MODTYP = MODTYP;
    model.CO = CO;
    model.C1 = C1;
    model.A1 = A1;
    return withModel(PointGammaSettings{}, model);
}

struct Point {
    double x = 0, y = 0;
};

inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The NEST x NEST discretisation points of a block centred at `centre`.
inline std::vector<Point> blockPoints(Point centre, double xSide, double ySide, int nest) {
    std::vector<Point> points;
    for (int i = 1; i <= nest; ++i)
        for (int j = 1; j <= nest; ++j)
            points.push_back({centre.x - xSide / 2 + (2 * i - 1) * xSide / (2.0 * nest),
                              centre.y - ySide / 2 + (2 * j - 1) * ySide / (2.0 * nest)});
    return points;
}

inline double pointBlockMean(const Gamma& gamma, Point p, Point centre, double xSide, double ySide,
                             int nest) {
    double sum = 0;
    const auto points = blockPoints(centre, xSide, ySide, nest);
    for (const Point& q : points) sum += gamma(distance(p, q));
    return sum / static_cast<double>(points.size());
}

// Mean over ordered pairs of different points (self pairs left out).
inline double blockBlockMean(const Gamma& gamma, double xSide, double ySide, int nest) {
    const auto points = blockPoints({0, 0}, xSide, ySide, nest);
    double sum = 0;
    std::size_t pairs = 0;
    for (std::size_t p = 0; p < points.size(); ++p)
        for (std::size_t q = 0; q < points.size(); ++q)
            if (p != q) {
                sum += gamma(distance(points[p], points[q]));
                ++pairs;
            }
    return pairs == 0 ? 0.0 : sum / static_cast<double>(pairs);
}

// Solves M x = b by Gaussian elimination with partial pivoting (M dense, row-major).
inline std::vector<double> denseSolve(std::vector<std::vector<double>> M, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(M[r][c]) > std::abs(M[pivot][c])) pivot = r;
        std::swap(M[c], M[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = M[r][c] / M[c][c];
            for (std::size_t k = c; k < n; ++k) M[r][k] -= f * M[c][k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k) s -= M[i][k] * x[k];
        x[i] = s / M[i][i];
    }
    return x;
}

// The inverse of M (dense, row-major), column by column with the dense solve.
inline std::vector<std::vector<double>> denseInverse(const std::vector<std::vector<double>>& M) {
    const std::size_t n = M.size();
    std::vector<std::vector<double>> inverse(n, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<double> unit(n, 0.0);
        unit[k] = 1.0;
        const std::vector<double> column = denseSolve(M, unit);
        for (std::size_t i = 0; i < n; ++i) inverse[i][k] = column[i];
    }
    return inverse;
}

// The 1-norm of M (dense, row-major): its largest column sum of magnitudes.
inline double denseOneNorm(const std::vector<std::vector<double>>& M) {
    double largest = 0.0;
    for (std::size_t k = 0; k < M.size(); ++k) {
        double sum = 0.0;
        for (const auto& row : M) sum += std::abs(row[k]);
        largest = std::max(largest, sum);
    }
    return largest;
}

struct ReferenceCase {
    Gamma gamma;
    double sill = 0;  // C(0) for simple kriging
    bool ordinary = true;
    bool punctual = true;
    double xSide = 0, ySide = 0;
    int nest = 0;
    double measurementError = 0;  // |SIGSQR|
    double mean = 0;              // simple kriging: added to the centred estimate
};

struct Reference {
    std::vector<double> weights;
    double estimate = 0;
    double variance = 0;
};

// The kriging matrix: ordinary kriging in variogram form with its border,
// simple kriging in covariance form.
inline std::vector<std::vector<double>> referenceMatrix(const ReferenceCase& c, const std::vector<Point>& data) {
    const std::size_t n = data.size();
    const std::size_t order = c.ordinary ? n + 1 : n;
    std::vector<std::vector<double>> M(order, std::vector<double>(order, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < n; ++k) {
            const double g = c.gamma(distance(data[i], data[k]));
            M[i][k] = c.ordinary ? g : c.sill - g;
        }
        M[i][i] += c.ordinary ? -c.measurementError : c.measurementError;
        if (c.ordinary) M[i][n] = M[n][i] = 1.0;
    }
    return M;
}

// Ordinary kriging in variogram form with its border; simple kriging in
// covariance form; `values` centred for simple kriging.
inline Reference referenceKriging(const ReferenceCase& c, const std::vector<Point>& data,
                                  const std::vector<double>& values, Point target) {
    const std::size_t n = data.size();
    const std::vector<std::vector<double>> M = referenceMatrix(c, data);
    std::vector<double> rhs(M.size(), 0.0);
    const auto toTarget = [&](Point p) {
        return c.punctual ? c.gamma(distance(p, target))
                          : pointBlockMean(c.gamma, p, target, c.xSide, c.ySide, c.nest);
    };
    const double blockGamma = c.punctual ? 0.0 : blockBlockMean(c.gamma, c.xSide, c.ySide, c.nest);
    for (std::size_t i = 0; i < n; ++i) rhs[i] = c.ordinary ? toTarget(data[i]) : c.sill - toTarget(data[i]);
    if (c.ordinary) rhs[n] = 1.0;
    const std::vector<double> solution = denseSolve(M, rhs);
    Reference reference;
    reference.weights.assign(solution.begin(), solution.begin() + static_cast<std::ptrdiff_t>(n));
    const double product = std::inner_product(solution.begin(), solution.end(), rhs.begin(), 0.0);
    reference.variance =
        c.ordinary ? product - blockGamma : (c.sill - blockGamma) - product;
    reference.estimate =
        std::inner_product(reference.weights.begin(), reference.weights.end(), values.begin(), 0.0);
    if (!c.ordinary) reference.estimate += c.mean;
    return reference;
}

}  // namespace kestro::engine::testing
