#pragma once
// The workbench's model codes and parameter vector. Parameters stand in the
// order every file carries them: C0, C1, A1, then ALFA (models 5-7) or C2, A2
// (models 8-9); index k is the window's parameter row k.
#include <array>
#include <cstddef>

namespace kestro::workbench {

inline constexpr int kSpherical = 1;
inline constexpr int kExponential = 2;
inline constexpr int kGaussian = 3;
inline constexpr int kLinearWithSill = 4;
inline constexpr int kStable = 5;
inline constexpr int kGeneralisedCauchy = 6;
inline constexpr int kMatern = 7;
inline constexpr int kDoubleSpherical = 8;
inline constexpr int kDoubleExponential = 9;

// The models' names, code 1 first: the model list shows them and the fit
// report names the model by them.
inline constexpr std::array<const char*, 9> kModelNames{
    "Spherical", "Exponential", "Gaussian", "Linear with sill", "Stable", "Generalised Cauchy", "Matern",
    "Double spherical", "Double exponential"};

inline constexpr std::size_t kMaxParameters = 5;
inline constexpr std::size_t kC0 = 0, kC1 = 1, kA1 = 2, kAlfa = 3, kC2 = 3, kA2 = 4;

using ParameterVector = std::array<double, kMaxParameters>;
// Whether each parameter is held at its value during a fit.
using FixedFlags = std::array<bool, kMaxParameters>;

// `parameterCount` of a model: 3 for codes 1-4 (and any code outside 1-9), 4 for
// 5-7, 5 for 8 and 9.
int modelParameterCount(int modelNumber);

// The caption the window shows beside parameter `index` of a model: "C0",
// "C1", "A1", then "Alfa" (models 5 and 6), "Smooth" (the Matern) or "C2" and
// "A2"; empty beyond the model's parameters.
const char* parameterCaption(std::size_t index, int modelNumber);

}  // namespace kestro::workbench
