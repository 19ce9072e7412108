#pragma once
// The run's variogram model as the engine uses it, and the checks that let a
// run stop with a clear message, before any output, on a model it cannot use.
#include <cstdint>
#include <string>

#include "engine/core/settings/settings.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

// The directional models of anisotropic runs, numbered by MODTYP; codes 5
// and 9 have no directional form.
inline constexpr std::int32_t kDirectionalSpherical = 1;
inline constexpr std::int32_t kDirectionalExponential = 2;
inline constexpr std::int32_t kDirectionalGaussian = 3;
inline constexpr std::int32_t kDirectionalLinear = 4;
inline constexpr std::int32_t kDirectionalPower = 6;
inline constexpr std::int32_t kDirectionalCircular = 7;
inline constexpr std::int32_t kDirectionalExponentialPlusLinear = 8;

// MODTYP, CO, C1, A1, C2, A2 and ALFA of the settings.
fit::ModelSettings modelSettingsFrom(const Settings& settings);

// True when the model code has a definition in this mode (isotropic: 1-9;
// anisotropic: 1, 2, 3, 4, 6, 7, 8).
bool variogramDefined(std::int32_t MODTYP, bool isotropic);

// True when the variogram levels off at one value in every direction: every
// isotropic model; of the directional ones spherical, exponential, Gaussian
// and circular (the linear one levels off at a value that depends on the
// direction, the power and exponential-plus-linear ones grow without bound).
bool variogramHasSill(std::int32_t MODTYP, bool isotropic);

enum class VariogramProblem {
    none,
    unknownModel,       // MODTYP outside 1-9
    noDirectionalForm,  // MODTYP 5 or 9 with ISOMOD not 1
    nonPositiveA1,      // a range that divides a distance
    nonPositiveA2,
    nonPositiveAlfa,    // shape of models 5-7
    stableAlfaAboveTwo, // the stable model's exponent beyond 2
    negativeNugget,     // CO below 0 (or not a number)
    negativeSill,       // C1 below 0 where it is a sill
    negativeSecondSill, // C2 below 0 for models 8 and 9
    sillsTooLarge,      // the nugget and sills add up beyond a 32-bit real
};

// The model code against the mode of the run (ISOMOD).
VariogramProblem checkVariogramChoice(const Settings& settings);

// The parameters of a run that uses them as given (not fitted). Those a
// model divides by must be positive: A1 always (anisotropic: only model 8
// uses it), A2 for models 8 and 9 and ALFA for 5-7 when isotropic; the
// stable model's ALFA is at most 2, beyond which it is no variogram. The
// nugget CO and the sills it uses (C1, and C2 for models 8 and 9) must not
// be negative, 0 being no nugget or no structure, and their sum must be a
// 32-bit real. The directional linear and power models use C1 as no sill.
VariogramProblem checkModelParameters(const fit::ModelSettings& model, bool isotropic);

// Simple kriging (JORDKRG not 1) works with covariances C(h) = sill - gamma(h),
// so its variogram must have a sill. A message naming what to change, or
// empty when the run can use the model.
std::string simpleKrigingModelMessage(const Settings& settings);

// A message that names the setting and what to do; empty for none.
std::string variogramProblemMessage(VariogramProblem problem, const fit::ModelSettings& model);

// The settings of the engine's own variogram fit, checked when it fits
// (JCOMVAR with a global variogram, or a local variogram): IWEI one of its
// codes, HMAX not negative (0 asks for the default). A message naming the
// setting, or empty when the fit can use them.
std::string variogramFitSettingsMessage(const Settings& settings);

}  // namespace kestro::engine
