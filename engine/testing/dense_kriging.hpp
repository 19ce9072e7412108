#pragma once
// Ordinary punctual kriging worked out independently of the engine: the whole
// system in double precision, solved densely by Gaussian elimination with
// partial pivoting. Used by the end-to-end tests and the benchmark's
// reference program, so it depends on nothing but the standard library.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kestro::engine::testing {

struct Datum {
    double x = 0, y = 0, value = 0;
};

// The two isotropic models the reference knows: 1 spherical, 4 linear with sill.
struct Model {
    int code = 1;
    double C0 = 0, C1 = 1, A1 = 1;
};

inline double modelGamma(const Model& model, double h) {
    if (h == 0.0) return 0.0;  // coincident points: no nugget
    if (h >= model.A1) return model.C0 + model.C1;
    const double t = h / model.A1;
    if (model.code == 4) return model.C0 + model.C1 * t;
    return model.C0 + model.C1 * (1.5 * t - 0.5 * t * t * t);
}

struct Kriged {
    double prediction = 0;
    double standardError = 0;
};

// Solves A w = b in place (A by rows, n x n); false when a pivot vanishes.
inline bool solveDense(std::vector<double>& A, std::vector<double>& b, std::size_t n) {
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row)
            if (std::fabs(A[row * n + column]) > std::fabs(A[pivot * n + column])) pivot = row;
        if (A[pivot * n + column] == 0.0) return false;
        if (pivot != column) {
            for (std::size_t k = 0; k < n; ++k) std::swap(A[pivot * n + k], A[column * n + k]);
            std::swap(b[pivot], b[column]);
        }
        for (std::size_t row = column + 1; row < n; ++row) {
            const double factor = A[row * n + column] / A[column * n + column];
            for (std::size_t k = column; k < n; ++k) A[row * n + k] -= factor * A[column * n + k];
            b[row] -= factor * b[column];
        }
    }
    for (std::size_t row = n; row-- > 0;) {
        double sum = b[row];
        for (std::size_t k = row + 1; k < n; ++k) sum -= A[row * n + k] * b[k];
        b[row] = sum / A[row * n + row];
    }
    return true;
}

// Ordinary kriging in variogram form: [G 1; 1' 0] [w; mu] = [g0; 1], with the
// measurement-error variance as -|sigmaSquare| on G's diagonal; the variance
// is w'g0 + mu. Empty when the system is singular.
inline std::optional<Kriged> ordinaryKriging(const std::vector<Datum>& data, double x, double y,
                                             const Model& model, double sigmaSquare = 0.0) {
    const std::size_t count = data.size();
    const std::size_t n = count + 1;
    std::vector<double> A(n * n, 0.0), b(n, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < count; ++k)
            A[i * n + k] = i == k ? -std::fabs(sigmaSquare)
                                  : modelGamma(model, std::hypot(data[i].x - data[k].x,
                                                                 data[i].y - data[k].y));
        A[i * n + count] = 1.0;
        A[count * n + i] = 1.0;
        b[i] = modelGamma(model, std::hypot(data[i].x - x, data[i].y - y));
    }
    b[count] = 1.0;
    const std::vector<double> rightHandSide = b;
    if (!solveDense(A, b, n)) return std::nullopt;
    Kriged result;
    double variance = 0.0;
    for (std::size_t i = 0; i < count; ++i) result.prediction += b[i] * data[i].value;
    for (std::size_t i = 0; i < n; ++i) variance += b[i] * rightHandSide[i];
    result.standardError = std::sqrt(std::max(variance, 0.0));
    return result;
}

}  // namespace kestro::engine::testing
