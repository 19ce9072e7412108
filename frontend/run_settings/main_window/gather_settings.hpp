#pragma once
// The main window's settings as Save and Run take them.
#include "frontend/run_settings/rules/kriging_settings.hpp"

namespace kestro::frontend {

struct MainWindowControls;

KrigingSettings gatherSettings(const MainWindowControls& c);

}  // namespace kestro::frontend
