/*
 * Binds the module to its four collaborators, held by reference, so all must outlive it.
 */
#include "frontend/workbench/session/fit_module.hpp"

namespace kestro::workbench {

FitModule::FitModule(WorkbenchData& data, frontend::SharedValues& shared, WorkbenchControls& controls,
                     WorkbenchHost& host)
    : m_data(data), m_shared(shared), m_controls(controls), m_host(host) {}

}  // namespace kestro::workbench
