// The main window's rules: what each choice enables, disables and clears.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "frontend/run_settings/main_window/choice_list.hpp"
#include "frontend/run_settings/main_window/list_selection.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

void enable(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) control->setEnabled(enabled);
}

// Model codes from which the shape parameter, and the second structure, apply.
constexpr int kFirstShapeModel = 5;
constexpr int kFirstDoubleModel = 8;

}  // namespace

void MainWindow::connectRules() {
    for (OptionButton* option : {c.punctual, c.block, c.calc_rad, c.set_rad, c.intermaxmin, c.interlimit,
                                 c.define_boundary, c.intergrid, c.locvar, c.glovar, c.compute_var, c.define_par}) {
        connect(option, &QAbstractButton::toggled, this, [this, option](bool on) {
            if (on) optionSelected(option);
        });
    }
    connect(c.maxdis, &QCheckBox::toggled, this, &MainWindow::maxdisRule);
    // A choice from the list runs the rule; typing a name does not, nor does
    // Enter or leaving the list when the typed text names an item.
    connect(c.varmodel, &QComboBox::activated, this, [this] {
        if (!finishingTypedText(c.varmodel)) varmodelRule();
    });
}

void MainWindow::select(OptionButton* option) {
    if (option->isChecked()) optionSelected(option);
    else option->setChecked(true);
}

void MainWindow::setTicked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked) {
        if (box == c.maxdis) maxdisRule();
        return;
    }
    box->setChecked(ticked);
}

void MainWindow::selectModel(int position) {
    c.varmodel->setCurrentIndex(position);
    varmodelRule();
}

void MainWindow::selectWeighting(int position) { c.Weighting->setCurrentIndex(position); }

void MainWindow::clearOthersInFrame(OptionButton* option) {
    const std::vector<std::vector<OptionButton*>> frames = {
        {c.punctual, c.block}, {c.calc_rad, c.set_rad}, {c.intermaxmin, c.interlimit},
        {c.locvar, c.glovar},  {c.compute_var, c.define_par}};
    for (const auto& frame : frames) {
        if (std::find(frame.begin(), frame.end(), option) == frame.end()) continue;
        for (OptionButton* other : frame)
            if (other != option) other->setChecked(false);
    }
}

void MainWindow::optionSelected(OptionButton* option) {
    clearOthersInFrame(option);
    if (option == c.punctual || option == c.block) {
        enable({c.xblock, c.yblock}, option == c.block);
    } else if (option == c.calc_rad || option == c.set_rad) {
        c.rad->setEnabled(option == c.set_rad);
    } else if (option == c.glovar) {
        c.define_par->setEnabled(true);
    } else if (option == c.locvar) {
        c.define_par->setEnabled(false);
        select(c.compute_var);
    } else if (option == c.compute_var) {
        enable({c.C0, c.C1, c.C2, c.A1, c.A2, c.alfa}, false);
        enable({c.lags, c.distance, c.plot_var, c.plot_map, c.Weighting}, true);
    } else if (option == c.define_par) {
        defineParametersRule();
    } else if (option == c.intergrid) {
        c.gridfile->setEnabled(true);
        enable({c.minxint, c.maxxint, c.minyint, c.maxyint, c.numint}, false);
        for (OptionButton* other : {c.intermaxmin, c.interlimit, c.define_boundary}) other->setChecked(false);
    } else if (option == c.interlimit || option == c.intermaxmin) {
        c.gridfile->setEnabled(false);
        enable({c.minxint, c.maxxint, c.minyint, c.maxyint}, option == c.interlimit);
        enable({c.numint, c.calc_rad}, true);
        for (OptionButton* other : {c.intergrid, c.define_boundary}) other->setChecked(false);
    } else if (option == c.define_boundary) {
        boundaryRule();
    }
}

// The model code and which parameter boxes the model uses.
void MainWindow::defineParametersRule() {
    const int model = selectedPosition(c.varmodel) + 1;
    m_state.shared.modelNumber = model;
    enable({c.C0, c.C1, c.A1}, true);
    enable({c.C2, c.A2}, model >= kFirstDoubleModel);
    c.alfa->setEnabled(model >= kFirstShapeModel && model < kFirstDoubleModel);
}

void MainWindow::varmodelRule() {
    if (c.compute_var->isChecked()) return;
    defineParametersRule();
}

void MainWindow::maxdisRule() { c.distance->setEnabled(c.maxdis->isChecked()); }

void MainWindow::boundaryRule() {
    if (c.DatFile->text().isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Error, no Data-File is specified"));
        c.define_boundary->setChecked(false);
        return;
    }
    enable({c.gridfile, c.minxint, c.maxxint, c.minyint, c.maxyint}, false);
    c.numint->setEnabled(true);
    for (OptionButton* other : {c.intergrid, c.intermaxmin, c.interlimit}) other->setChecked(false);
    const std::optional<QString> boundary =
        m_state.dialogs().openFileName(this, QStringLiteral("Open Boundary File ..."), QString());
    if (!boundary) {
        c.define_boundary->setChecked(false);
        return;
    }
    if (m_state.procedures.openGridDialogWithBoundary)
        m_state.procedures.openGridDialogWithBoundary(*boundary, c.DatFile->text());
}

}  // namespace kestro::frontend
