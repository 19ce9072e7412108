/*
 * Condenses the process environment into one struct, read afresh at each call.
 */
#include "platform/window/run_environment.hpp"

#include <cstdlib>
#include <string_view>

namespace kestro::window {

namespace {
// An unset variable and an empty one both come back as an empty view.
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}
}  // namespace

RunEnvironment readRunEnvironment() {
    RunEnvironment environment;
    const std::string_view platform = variable("QT_QPA_PLATFORM");
    const bool noDisplay = variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty();
    // Qt allows options after a colon: "offscreen:x" is cut to "offscreen", and without a colon
    // the whole name is compared.
    environment.headless = variable("KESTRO_HEADLESS") == "1" ||
                           platform.substr(0, platform.find(':')) == "offscreen" || noDisplay;
    environment.plotPngPath = std::string(variable("KESTRO_PLOT_PNG"));
    return environment;
}

}  // namespace kestro::window
