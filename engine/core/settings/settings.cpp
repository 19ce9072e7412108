#include "core/settings/settings.hpp"

namespace kestro::engine {

namespace {
// A switch is on only when it equals 1; every other value is off.
bool on(std::int32_t value) { return value == 1; }
}  // namespace

Switches deriveSwitches(const Settings& settings) {
    Switches switches;
    switches.ordinary = on(settings.JORDKRG);
    switches.punctual = on(settings.JPNTKRG);
    switches.localVariogram = on(settings.JLOCKRG);
    switches.setInterval = on(settings.JSETINT);
    switches.setRadius = on(settings.JSETRAD);
    switches.geos = on(settings.IGEOS);
    switches.computeVariogram = on(settings.JCOMVAR);
    switches.graph = on(settings.JIGRAPH);
    switches.map = on(settings.JIMAP);
    switches.lognormal = on(settings.LOGNORM);
    switches.trend = on(settings.ITREND);
    switches.convex = on(settings.ICONVEX);
    switches.gridFile = on(settings.IGRIDS);
    switches.circularSearch =
        settings.ISEARCH != 1 && (settings.ISOMOD != 0 || settings.ICIRCS == 1);
    return switches;
}

std::string parameterFileName(const Settings& settings) {
    return settings.PARFIL.empty() ? std::string(kDefaultParameterFile) : settings.PARFIL;
}

}  // namespace kestro::engine
