/*
 * Makes one WorkbenchData and registers a factory that builds a new window from it at each call;
 * the lambda's shared pointer keeps the data alive between openings.
 */
#include "frontend/workbench/window/register_variogram_workbench.hpp"

#include <memory>

#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {

void registerVariogramWorkbench(frontend::ProgramState& state) {
    auto data = std::make_shared<WorkbenchData>();
    state.registerWindow(frontend::form_name::variogramWorkbench,
                         [data](frontend::ProgramState& s) { return new VariogramWorkbench(s, *data); });
}

}  // namespace kestro::workbench
