#pragma once
// The main window's settings as Save and Run take them.
#include "control/kriging_settings.hpp"

namespace kestro::frontend {

struct MainWindowControls;

KrigingSettings gatherSettings(const MainWindowControls& c);

}  // namespace kestro::frontend
