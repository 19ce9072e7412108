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
    for (OptionButton* option :
         {c.punctualOption, c.blockOption, c.calculateRadiusOption, c.setRadiusOption, c.dataRangeOption,
          c.ownLimitsOption, c.boundaryOption, c.gridFileOption, c.localVariogramOption, c.globalVariogramOption,
          c.computeVariogramOption, c.defineParametersOption}) {
        connect(option, &QAbstractButton::toggled, this, [this, option](bool on) {
            if (on) optionSelected(option);
        });
    }
    connect(c.maxDistanceBox, &QCheckBox::toggled, this, &MainWindow::maxDistanceRule);
    // A choice from the list runs the rule; typing a name does not, nor does
    // Enter or leaving the list when the typed text names an item.
    connect(c.modelList, &QComboBox::activated, this, [this] {
        if (!finishingTypedText(c.modelList)) modelRule();
    });
}

void MainWindow::select(OptionButton* option) {
    if (option->isChecked()) optionSelected(option);
    else option->setChecked(true);
}

void MainWindow::setTicked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked) {
        if (box == c.maxDistanceBox) maxDistanceRule();
        return;
    }
    box->setChecked(ticked);
}

void MainWindow::selectModel(int position) {
    c.modelList->setCurrentIndex(position);
    modelRule();
}

void MainWindow::selectWeighting(int position) { c.weightingList->setCurrentIndex(position); }

void MainWindow::clearOthersInFrame(OptionButton* option) {
    const std::vector<std::vector<OptionButton*>> frames = {{c.punctualOption, c.blockOption},
                                                            {c.calculateRadiusOption, c.setRadiusOption},
                                                            {c.dataRangeOption, c.ownLimitsOption},
                                                            {c.localVariogramOption, c.globalVariogramOption},
                                                            {c.computeVariogramOption, c.defineParametersOption}};
    for (const auto& frame : frames) {
        if (std::find(frame.begin(), frame.end(), option) == frame.end()) continue;
        for (OptionButton* other : frame)
            if (other != option) other->setChecked(false);
    }
}

void MainWindow::optionSelected(OptionButton* option) {
    clearOthersInFrame(option);
    if (option == c.punctualOption || option == c.blockOption) {
        enable({c.blockSizeXEdit, c.blockSizeYEdit}, option == c.blockOption);
    } else if (option == c.calculateRadiusOption || option == c.setRadiusOption) {
        c.radiusEdit->setEnabled(option == c.setRadiusOption);
    } else if (option == c.globalVariogramOption) {
        c.defineParametersOption->setEnabled(true);
    } else if (option == c.localVariogramOption) {
        c.defineParametersOption->setEnabled(false);
        select(c.computeVariogramOption);
    } else if (option == c.computeVariogramOption) {
        enable({c.c0Edit, c.c1Edit, c.c2Edit, c.a1Edit, c.a2Edit, c.alphaEdit}, false);
        enable({c.lagCountEdit, c.maxDistanceEdit, c.plotVariogramBox, c.plotMapBox, c.weightingList}, true);
    } else if (option == c.defineParametersOption) {
        defineParametersRule();
    } else if (option == c.gridFileOption) {
        c.gridFileEdit->setEnabled(true);
        enable({c.xMinimumEdit, c.xMaximumEdit, c.yMinimumEdit, c.yMaximumEdit, c.spacingEdit}, false);
        for (OptionButton* other : {c.dataRangeOption, c.ownLimitsOption, c.boundaryOption}) other->setChecked(false);
    } else if (option == c.ownLimitsOption || option == c.dataRangeOption) {
        c.gridFileEdit->setEnabled(false);
        enable({c.xMinimumEdit, c.xMaximumEdit, c.yMinimumEdit, c.yMaximumEdit}, option == c.ownLimitsOption);
        enable({c.spacingEdit, c.calculateRadiusOption}, true);
        for (OptionButton* other : {c.gridFileOption, c.boundaryOption}) other->setChecked(false);
    } else if (option == c.boundaryOption) {
        boundaryRule();
    }
}

// The model code and which parameter boxes the model uses.
void MainWindow::defineParametersRule() {
    const int model = selectedPosition(c.modelList) + 1;
    m_state.shared.modelNumber = model;
    enable({c.c0Edit, c.c1Edit, c.a1Edit}, true);
    enable({c.c2Edit, c.a2Edit}, model >= kFirstDoubleModel);
    c.alphaEdit->setEnabled(model >= kFirstShapeModel && model < kFirstDoubleModel);
}

void MainWindow::modelRule() {
    if (c.computeVariogramOption->isChecked()) return;
    defineParametersRule();
}

void MainWindow::maxDistanceRule() { c.maxDistanceEdit->setEnabled(c.maxDistanceBox->isChecked()); }

void MainWindow::boundaryRule() {
    if (c.dataFileEdit->text().isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Error, no Data-File is specified"));
        c.boundaryOption->setChecked(false);
        return;
    }
    enable({c.gridFileEdit, c.xMinimumEdit, c.xMaximumEdit, c.yMinimumEdit, c.yMaximumEdit}, false);
    c.spacingEdit->setEnabled(true);
    for (OptionButton* other : {c.gridFileOption, c.dataRangeOption, c.ownLimitsOption}) other->setChecked(false);
    const std::optional<QString> boundary =
        m_state.dialogs().openFileName(this, QStringLiteral("Open Boundary File ..."), QString());
    if (!boundary) {
        c.boundaryOption->setChecked(false);
        return;
    }
    if (m_state.procedures.openGridDialogWithBoundary)
        m_state.procedures.openGridDialogWithBoundary(*boundary, c.dataFileEdit->text());
}

}  // namespace kestro::frontend
