#pragma once
// The procedures behind the window over fake controls and a fake program,
// the program folder a fresh temporary one.
#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/testing/fake_workbench.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace kestro::workbench::testing {

struct FitModuleSetup {
    FitModuleSetup() : host(folder.path()), fit(data, shared, controls, host) {}

    kestro::files::testing::TempFolder folder;
    WorkbenchData data;
    frontend::SharedValues shared;
    FakeControls controls;
    FakeHost host;
    FitModule fit;
};

}  // namespace kestro::workbench::testing
