#pragma once
// The variogram value between two points: 0 for coincident points, the
// run's model at their distance when the variation is isotropic, and the
// directional model family when it is not.
#include <cstdint>

#include "engine/core/settings/settings.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

// What the value between two points depends on, taken from the settings
// once (after the run has applied its rules to them) so that the kriging
// loops pay for nothing but the distance and the model.
struct PointGammaSettings {
    fit::ModelSettings model;
    bool isotropic = true;    // ISOMOD = 1
    bool burgessForm = false; // IGEOS = 1: R = sqrt(PCOS^2 c^2 + PSIN^2 s^2)
    float PHI = 0;
    float PSIN = 0;
    float PCOS = 0;
    float PSIN2 = 0;  // PSIN^2
    float PCOS2 = 0;  // PCOS^2
};

PointGammaSettings makePointGammaSettings(const Settings& settings);

// The run's model with the given (possibly fitted) parameters, same shape.
PointGammaSettings withModel(PointGammaSettings pointGamma, const fit::ModelSettings& model);

// Directional parameter R for the separation (dx, dy), dx already floored.
float directionalParameter(const PointGammaSettings& settings, float dx, float dy);

// Variogram value between (X1, Y1) and (X2, Y2), in 32-bit arithmetic. A
// model/anisotropy combination without a definition gives NaN; the run
// rejects those before it kriges (see variogram_settings.hpp).
float pointToPointGamma(const PointGammaSettings& settings, float X1, float Y1, float X2, float Y2);

}  // namespace kestro::engine
