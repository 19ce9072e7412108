#pragma once
// What the stages of a run work out from the settings and the data. The
// settings stay as the control file and its rules made them; each value here
// starts from its setting and is set by the stage named, and the stages
// after it read it here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/settings/settings.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

struct RunValues {
    // Data input: JLOCKRG, or what the data count recommends or forces.
    bool localVariogram = false;
    // Data input: MINPTS at most the record count; MAXPTS not below it
    // becomes the count plus 1.
    std::int32_t MINPTS = 0;
    std::int32_t MAXPTS = 0;
    // Prediction points: RADIUS, or the default from the data when JSETRAD is off.
    float RADIUS = 0;
    // Variogram: the model as given, its start values when the engine
    // computes the variogram, or the global fit.
    fit::ModelSettings model;
    // Variogram: what the report and the window said of fitted parameters
    // on a bound, one paragraph each, for standard error once the run ends.
    std::vector<std::string> fitNotes;
    // Kriging system: the measurement-error variance as the system's
    // diagonal, which takes it negative.
    float SIGSQR = 0;
};

// Every value as the settings give it, before any stage has worked on it.
RunValues valuesFromSettings(const Settings& settings);

}  // namespace kestro::engine
