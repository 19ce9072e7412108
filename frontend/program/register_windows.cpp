/*
 * Fills the program state with a factory for each window, and with procedures through which one
 * window can ask another for something. The factories registered here build nothing until they are
 * called, and each receives the state its window works on.
 */
#include "frontend/program/register_windows.hpp"

#include "frontend/boundary/digitiser/boundary_digitiser.hpp"
#include "frontend/columns/chooser/column_chooser.hpp"
#include "frontend/grid/dialog/grid_dialog.hpp"
#include "frontend/results/convert/output_converter.hpp"
#include "frontend/results/viewer/result_maps.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/splash/splash.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/window/register_variogram_workbench.hpp"

namespace kestro::frontend {

void registerWindows(ProgramState& state) {
    state.registerWindow(form_name::splash, [](ProgramState& s) { return new Splash(s); });
    state.registerWindow(form_name::mainWindow, [](ProgramState& s) { return new MainWindow(s); });
    // Gives an empty path when the lookup returns null or a window of another class, so callers
    // must cope with an empty string.
    state.procedures.krigedOutputFile = [&state] {
        auto* main = qobject_cast<MainWindow*>(state.existingWindow(form_name::mainWindow));
        return main != nullptr ? main->krigedOutputPath() : QString();
    };
    registerMapViewer(state);
    state.registerWindow(form_name::outputConverter, [](ProgramState& s) { return new OutputConverter(s); });
    registerColumnScan(state);
    registerBoundary(state);
    registerGridder(state);
    workbench::registerVariogramWorkbench(state);
}

}  // namespace kestro::frontend
