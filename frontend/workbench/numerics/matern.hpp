#pragma once
// The Matern correlation of the workbench's model 7 and the gamma function
// it needs.
namespace kestro::workbench {

// Correlation at scaled distance T (h / A1) for smoothness NU:
// T^NU K_NU(T) / (2^(NU-1) Gamma(NU)) for every smoothness whose gamma
// function stays within the doubles (up to about 171.62), the Gaussian form
// exp(-T^2) beyond; 1 for T <= 0. Where K_NU(T) exceeds the doubles even
// when scaled (T below about 1e-200) the correlation is 1 to working
// precision. A smoothness of 0 or below, or one that is not a number, has no
// correlation: 0.
double maternTerm(double NU, double T);

// ln Gamma(X) for X > 0 by Lanczos' series with six coefficients (relative
// accuracy about 2e-10), also for 0 < X < 1 (no reflection).
double gamma_ln(double X);

// exp(gamma_ln(X)), for X > 0.
double gamma_fn(double X);

}  // namespace kestro::workbench
