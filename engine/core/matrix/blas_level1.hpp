#pragma once
// The level-1 operations of the kriging-matrix factorisation and inverse,
// written in place for unit increments. Each keeps the reference BLAS's
// order of operations (a dot product summed from 0 in index order; an axpy
// that leaves y alone when alpha is 0), so the results carry the same bits
// as the reference routines, without a call per column.
#include <cmath>
#include <cstdint>

#include "engine/core/matrix/vector4.hpp"

namespace kestro::engine::blas {

// Sum of x(i) y(i), i = 1..n, added in that order to 0.
inline double ddot(std::int32_t n, const double* x, const double* y) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += x[i] * y[i];
    return sum;
}

// y = y + alpha x over n entries; nothing at all when alpha is 0.
inline void daxpy(std::int32_t n, double alpha, const double* x, double* y) {
    if (n <= 0 || alpha == 0.0) return;
    std::int32_t i = 0;
    const Double4 alpha4 = broadcast4(alpha);
    for (; i + 4 <= n; i += 4) store4(y + i, load4(y + i) + alpha4 * load4(x + i));
    for (; i < n; ++i) y[i] += alpha * x[i];
}

inline void dcopy(std::int32_t n, const double* x, double* y) {
    for (std::int32_t i = 0; i < n; ++i) y[i] = x[i];
}

inline void dswap(std::int32_t n, double* x, double* y) {
    for (std::int32_t i = 0; i < n; ++i) {
        const double held = x[i];
        x[i] = y[i];
        y[i] = held;
    }
}

// 1-based position of the first entry of largest magnitude; 0 when n < 1.
// A not-a-number entry is never larger, as in the reference routine.
inline std::int32_t idamax(std::int32_t n, const double* x) {
    if (n < 1) return 0;
    std::int32_t position = 1;
    double largest = std::abs(x[0]);
    for (std::int32_t i = 1; i < n; ++i) {
        const double magnitude = std::abs(x[i]);
        if (magnitude > largest) {
            position = i + 1;
            largest = magnitude;
        }
    }
    return position;
}

}  // namespace kestro::engine::blas
