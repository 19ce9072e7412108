#pragma once
// The procedures behind the window over fake controls and a fake program,
// the program folder a fresh temporary one.
#include "files/testing/temp_folder.hpp"
#include "session/fit_module.hpp"
#include "shared/shared_values.hpp"
#include "testing/fake_workbench.hpp"

namespace kestro::workbench::testing {

struct FitModuleSetup {
    FitModuleSetup() : host(folder.path()), fit(data, shared, controls, host) {}

    kestro::test::TempFolder folder;
    WorkbenchData data;
    frontend::SharedValues shared;
    FakeControls controls;
    FakeHost host;
    FitModule fit;
};

}  // namespace kestro::workbench::testing
