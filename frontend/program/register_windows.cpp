#include "program/register_windows.hpp"

#include "splash/about.hpp"
#include "forms/program_state.hpp"
#include "digitiser/draw.hpp"
#include "chooser/scan_file.hpp"
#include "dialog/gridder.hpp"
#include "main_window/kriging_form.hpp"
#include "viewer/result_maps.hpp"
#include "convert/output_convert.hpp"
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
