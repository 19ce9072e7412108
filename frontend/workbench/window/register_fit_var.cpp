/*
 * Registers a factory for the window; the lambda shares ownership of one WorkbenchData, so
 * successive windows are built from the same object.
 */
#include "window/register_fit_var.hpp"

#include <memory>

#include "forms/program_state.hpp"
#include "window/fit_var.hpp"

namespace kestro::workbench {

void registerFitVar(frontend::ProgramState& state) {
    auto data = std::make_shared<WorkbenchData>();
    state.registerWindow(frontend::form_name::FitVar,
                         [data](frontend::ProgramState& s) { return new FitVar(s, *data); });
}

}  // namespace kestro::workbench
