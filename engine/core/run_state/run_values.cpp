/*
 * Copies into a fresh RunValues the settings that later stages may adjust, so those stages change
 * the copies and leave the settings alone.
 */
#include "engine/core/run_state/run_values.hpp"

#include "engine/core/settings/variogram_settings.hpp"

namespace kestro::engine {

RunValues valuesFromSettings(const Settings& settings) {
    RunValues values;
    values.localVariogram = isOn(settings.JLOCKRG);
    values.MINPTS = settings.MINPTS;
    values.MAXPTS = settings.MAXPTS;
    values.RADIUS = settings.RADIUS;
    values.model = modelSettingsFrom(settings);
    values.SIGSQR = settings.SIGSQR;
    return values;
}

}  // namespace kestro::engine
