#pragma once
// The one QApplication of a front-end test program: made before the first
// test and destroyed after the last, while the test program still runs. The
// tests run on the offscreen platform (the test environment sets it).
#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

#include "frontend/common/services/accessible_combo_box.hpp"
#include "frontend/common/services/accessible_label.hpp"
#include "frontend/common/services/accessible_tab_bar.hpp"

namespace kestro::frontend::testing {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kestro_frontend_test";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
        installAccessibleComboBoxes();
        installAccessibleTabBars();
        installAccessibleLabels();
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

inline ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

inline QApplication& testApplication() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace kestro::frontend::testing
