#pragma once
// The procedures behind the window over fake controls and a fake program,
// the program folder a fresh temporary one.
#include "app/shared_values.hpp"
#include "session/fit_module.hpp"
#include "testing/fake_fitvar.hpp"
#include "testing/temp_folder.hpp"

namespace kestro::workbench::test_support {

struct FitModuleSetup {
    FitModuleSetup() : host(folder.path()), fit(data, shared, controls, host) {}

    TempFolder folder;
    WorkbenchData data;
    frontend::SharedValues shared;
    FakeControls controls;
    FakeHost host;
    FitModule fit;
};

}  // namespace kestro::workbench::test_support
