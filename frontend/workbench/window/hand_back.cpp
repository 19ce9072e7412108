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

void writeIfSet(QLineEdit* box, const std::optional<std::string>& text) {
    if (text) box->setText(QString::fromStdString(*text));
}

}  // namespace

void VariogramWorkbench::transferToMainWindow() {
    auto* main = m_state.form<frontend::MainWindow>(frontend::form_name::mainWindow);
    if (main == nullptr) return;
    frontend::MainWindowControls& c = main->controls();
    const int model = m_state.shared.modelNumber;
    if (model >= 1 && model <= c.varmodel->count()) main->selectModel(model - 1);
    main->selectWeighting(Weighting->currentIndex());
    c.tolag->setText(lagtol->text());
    const HandBackParameters parameters = handBackParameters(m_data, model);
    writeIfSet(c.C0, parameters.C0);
    writeIfSet(c.C1, parameters.C1);
    writeIfSet(c.A1, parameters.A1);
    writeIfSet(c.alfa, parameters.alfa);
    writeIfSet(c.C2, parameters.C2);
    writeIfSet(c.A2, parameters.A2);
    c.lags->setText(num_lag->text());
    c.distance->setText(max_dis->text());
    main->setTicked(c.maxdis, def_maxdis->isChecked());
    main->select(c.glovar);
    main->select(c.define_par);
}

}  // namespace kestro::workbench
