#pragma once
// The Matern correlation and its single-precision variogram.
namespace kestro::fit {

// Smoothness from which the correlation is taken as the Gaussian form.
inline constexpr double kMaternGaussianSmoothness = 50.0;
// Largest h/A for which the Bessel function still has a plain value; beyond
// it the correlation is 0.
inline constexpr double kMaternLargestScaledDistance = 705.342;

// Correlation at distance H for range parameter A and smoothness NU.
double maternCorrelation(double A, double NU, double H);

// C0 + C1 (1 - rho), rho computed in 64-bit and rounded to 32-bit first.
float maternVariogram(float C0, float C1, float A1, float ALFA, float H);

}  // namespace kestro::fit
