/*
 * Works out the values that follow from the settings: the switches, and the parameter file's name.
 * Both functions only read the settings, so a key changed later does not reach switches derived
 * before.
 */
#include "engine/core/settings/settings.hpp"

namespace kestro::engine {

Switches deriveSwitches(const Settings& settings) {
    Switches switches;
    switches.ordinary = isOn(settings.JORDKRG);
    switches.punctual = isOn(settings.JPNTKRG);
    switches.setInterval = isOn(settings.JSETINT);
    switches.setRadius = isOn(settings.JSETRAD);
    switches.geos = isOn(settings.IGEOS);
    switches.computeVariogram = isOn(settings.JCOMVAR);
    switches.graph = isOn(settings.JIGRAPH);
    switches.map = isOn(settings.JIMAP);
    switches.lognormal = isOn(settings.LOGNORM);
    switches.trend = isOn(settings.ITREND);
    switches.convex = isOn(settings.ICONVEX);
    switches.gridFile = isOn(settings.IGRIDS);
    // ISEARCH = 1 wins over the other two keys: even with ICIRCS = 1 the search is then
    // directional.
    switches.circularSearch =
        settings.ISEARCH != 1 && (settings.ISOMOD != 0 || settings.ICIRCS == 1);
    return switches;
}

std::string parameterFileName(const Settings& settings) {
    return settings.PARFIL.empty() ? std::string(kDefaultParameterFile) : settings.PARFIL;
}

}  // namespace kestro::engine
