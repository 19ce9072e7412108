#pragma once
// The five level-1 routines the kriging-matrix factorisation needs, taken from
// the system's BLAS (Fortran symbols: arguments by reference, 32-bit integers),
// wrapped for unit increments.
#include <cstdint>

extern "C" {
double ddot_(const std::int32_t* n, const double* x, const std::int32_t* incx, const double* y,
             const std::int32_t* incy);
void daxpy_(const std::int32_t* n, const double* alpha, const double* x, const std::int32_t* incx,
            double* y, const std::int32_t* incy);
void dcopy_(const std::int32_t* n, const double* x, const std::int32_t* incx, double* y,
            const std::int32_t* incy);
void dswap_(const std::int32_t* n, double* x, const std::int32_t* incx, double* y,
            const std::int32_t* incy);
std::int32_t idamax_(const std::int32_t* n, const double* x, const std::int32_t* incx);
}

namespace kestro::engine::blas {

inline constexpr std::int32_t kUnitStep = 1;

// Sum of x(i) y(i), i = 1..n.
inline double ddot(std::int32_t n, const double* x, const double* y) {
    return ddot_(&n, x, &kUnitStep, y, &kUnitStep);
}
// y = y + alpha x over n entries.
inline void daxpy(std::int32_t n, double alpha, const double* x, double* y) {
    daxpy_(&n, &alpha, x, &kUnitStep, y, &kUnitStep);
}
inline void dcopy(std::int32_t n, const double* x, double* y) {
    dcopy_(&n, x, &kUnitStep, y, &kUnitStep);
}
inline void dswap(std::int32_t n, double* x, double* y) {
    dswap_(&n, x, &kUnitStep, y, &kUnitStep);
}
// 1-based position of the first entry of largest magnitude; 0 when n < 1.
inline std::int32_t idamax(std::int32_t n, const double* x) {
    return idamax_(&n, x, &kUnitStep);
}

}  // namespace kestro::engine::blas
