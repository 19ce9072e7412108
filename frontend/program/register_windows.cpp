#include "program/register_windows.hpp"

#include "chooser/column_chooser.hpp"
#include "convert/output_converter.hpp"
#include "dialog/grid_dialog.hpp"
#include "digitiser/boundary_digitiser.hpp"
#include "forms/program_state.hpp"
#include "main_window/main_window.hpp"
#include "splash/splash.hpp"
#include "viewer/result_maps.hpp"
#include "window/register_variogram_workbench.hpp"

namespace kestro::frontend {

void registerWindows(ProgramState& state) {
    state.registerWindow(form_name::splash, [](ProgramState& s) { return new Splash(s); });
    state.registerWindow(form_name::mainWindow, [](ProgramState& s) { return new MainWindow(s); });
    registerMapViewer(state);
    state.registerWindow(form_name::outputConverter, [](ProgramState& s) { return new OutputConverter(s); });
    registerColumnScan(state);
    registerBoundary(state);
    registerGridder(state);
    workbench::registerVariogramWorkbench(state);
}

}  // namespace kestro::frontend
