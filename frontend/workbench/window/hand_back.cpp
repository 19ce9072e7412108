// The hand-back into the main window: its controls written in order, each
// write running that control's rule there as a user's change would.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/session/hand_back.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {
namespace {

// A parameter without a value leaves the main window's text standing instead of clearing it.
void writeIfSet(QLineEdit* box, const std::optional<std::string>& text) {
    if (text) box->setText(QString::fromStdString(*text));
}

}  // namespace

// Does nothing when the main window does not exist. The model comes from the shared state, whereas
// weighting, lag settings and maximum distance are taken from the workbench's own controls as they
// stand.
void VariogramWorkbench::transferToMainWindow() {
    auto* main = m_state.form<frontend::MainWindow>(frontend::form_name::mainWindow);
    if (main == nullptr) return;
    frontend::MainWindowControls& c = main->controls();
    const int model = m_state.shared.modelNumber;
    // Model numbers count from 1 and list positions from 0, so model 3 selects position 2. A
    // number outside the list, such as 0, leaves the main window's selection alone.
    if (model >= 1 && model <= c.modelList->count()) main->selectModel(model - 1);
    main->selectWeighting(m_weightingList->currentIndex());
    c.lagToleranceEdit->setText(m_lagToleranceEdit->text());
    const HandBackParameters parameters = handBackParameters(m_data, model);
    writeIfSet(c.c0Edit, parameters.C0);
    writeIfSet(c.c1Edit, parameters.C1);
    writeIfSet(c.a1Edit, parameters.A1);
    writeIfSet(c.alphaEdit, parameters.alfa);
    writeIfSet(c.c2Edit, parameters.C2);
    writeIfSet(c.a2Edit, parameters.A2);
    c.lagCountEdit->setText(m_lagCountEdit->text());
    c.maxDistanceEdit->setText(m_maxDistanceEdit->text());
    main->setTicked(c.maxDistanceBox, m_maxDistanceBox->isChecked());
    // Both options are chosen after the boxes are written, so they have the last word over
    // whatever the rules run by the earlier writes have selected.
    main->select(c.globalVariogramOption);
    main->select(c.defineParametersOption);
}

}  // namespace kestro::workbench
