#include "program/register_windows.hpp"

#include "app/about.hpp"
#include "app/program_state.hpp"
#include "boundary/draw.hpp"
#include "column_scan/scan_file.hpp"
#include "gridder/gridder.hpp"
#include "main_window/kriging_form.hpp"
#include "map_viewer/result_maps.hpp"
#include "output_convert/output_convert.hpp"
#include "window/register_fit_var.hpp"

namespace kestro::frontend {

void registerWindows(ProgramState& state) {
    state.registerWindow(form_name::About, [](ProgramState& s) { return new About(s); });
    state.registerWindow(form_name::kriging_form, [](ProgramState& s) { return new kriging_form(s); });
    registerMapViewer(state);
    state.registerWindow(form_name::output_convert, [](ProgramState& s) { return new output_convert(s); });
    registerColumnScan(state);
    registerBoundary(state);
    registerGridder(state);
    workbench::registerFitVar(state);
}

}  // namespace kestro::frontend
