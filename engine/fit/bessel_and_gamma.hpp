#pragma once
// The special functions of the Matern model: the modified Bessel function of
// the second kind of real order and the gamma function, both in 64-bit reals.
#include <cstdint>
#include <span>

namespace kestro::fit {

// K of orders ALPHA, ALPHA+1, ..., ALPHA+NB-1 at X into BK[0..NB-1]; IZE 1
// gives plain values, 2 values multiplied by e^X. Returns NCALC, the number
// of plain values computed: NB on full success; below NB when the higher
// orders would overflow (the slots beyond then hold ratios of successive
// orders); negative when the arguments are rejected (nothing computed).
// A BK shorter than NB counts as a rejected argument.
std::int32_t BESSEL_K_REAL(double X, double ALPHA, std::int32_t NB, std::int32_t IZE,
                           std::span<double> BK);

// Gamma function; poles, overflow and underflowing arguments give 1.79e308.
double GAMMA_FUNCTION(double X);

}  // namespace kestro::fit
