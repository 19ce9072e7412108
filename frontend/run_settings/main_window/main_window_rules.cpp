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

// Sets one state on a mixed list of controls, which works because enabling belongs to QWidget.
void enable(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) control->setEnabled(enabled);
}

// Model codes from which the shape parameter, and the second structure, apply.
constexpr int kFirstShapeModel = 5;
// The shape range ends where this one starts: codes 5 to 7 use the shape parameter, 8 and 9 the
// second structure.
constexpr int kFirstDoubleModel = 8;

}  // namespace

// Connects the choices to their rules. It must run after all three tabs are built, since it
// dereferences controls from each of them.
void MainWindow::connectRules() {
    for (OptionButton* option :
         {m_controls.punctualOption, m_controls.blockOption, m_controls.calculateRadiusOption,
          m_controls.setRadiusOption, m_controls.dataRangeOption, m_controls.ownLimitsOption, m_controls.boundaryOption,
          m_controls.gridFileOption, m_controls.localVariogramOption, m_controls.globalVariogramOption,
          m_controls.computeVariogramOption, m_controls.defineParametersOption}) {
        // Only switching on runs a rule. Rules switch other options off, and reacting to that as
        // well would set rules off from inside each other. The option is captured by value because
        // the loop variable is gone when the signal arrives.
        connect(option, &QAbstractButton::toggled, this, [this, option](bool on) {
            if (on) optionSelected(option);
        });
    }
    connect(m_controls.maxDistanceBox, &QCheckBox::toggled, this, &MainWindow::maxDistanceRule);
    // A choice from the list runs the rule; typing a name does not, nor does
    // Enter or leaving the list when the typed text names an item.
    connect(m_controls.modelList, &QComboBox::activated, this, [this] {
        // The signal alone does not tell a pick from the list from finished typing, hence the
        // extra test.
        if (!finishingTypedText(m_controls.modelList)) modelRule();
    });
}

// Runs the option's rule exactly once. An option already checked emits no toggled signal, so its
// rule is called directly; otherwise checking it emits the signal that connectRules handles.
void MainWindow::select(OptionButton* option) {
    if (option->isChecked()) optionSelected(option);
    else option->setChecked(true);
}

// Does for tick boxes what select does for options. Only maxDistanceBox has a rule here, so it is
// the one box that needs a direct call when its state does not change.
void MainWindow::setTicked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked) {
        if (box == m_controls.maxDistanceBox) maxDistanceRule();
        return;
    }
    box->setChecked(ticked);
}

// Setting the index from code does not emit activated, so the rule has to be called here.
void MainWindow::selectModel(int position) {
    m_controls.modelList->setCurrentIndex(position);
    modelRule();
}

// The weighting has no rule that depends on it, so moving the selection is enough.
void MainWindow::selectWeighting(int position) { m_controls.weightingList->setCurrentIndex(position); }

// Unchecks the other option of the pair that holds this one. The boundary and grid file options
// are in no pair, so for them this does nothing; optionSelected clears across those groups itself.
void MainWindow::clearOthersInFrame(OptionButton* option) {
    const std::vector<std::vector<OptionButton*>> frames = {
        {m_controls.punctualOption, m_controls.blockOption},
        {m_controls.calculateRadiusOption, m_controls.setRadiusOption},
        {m_controls.dataRangeOption, m_controls.ownLimitsOption},
        {m_controls.localVariogramOption, m_controls.globalVariogramOption},
        {m_controls.computeVariogramOption, m_controls.defineParametersOption}};
    for (const auto& frame : frames) {
        if (std::find(frame.begin(), frame.end(), option) == frame.end()) continue;
        for (OptionButton* other : frame)
            if (other != option) other->setChecked(false);
    }
}

// Applies the effects of an option that has just been checked, or chosen again through select. It
// clears the partner first, then sets the enabled state of whatever depends on the choice. Each
// branch sets states outright instead of flipping them, so running a rule twice does no harm.
void MainWindow::optionSelected(OptionButton* option) {
    clearOthersInFrame(option);
    if (option == m_controls.punctualOption || option == m_controls.blockOption) {
        // One call serves both options: the size boxes are enabled for block and disabled for
        // punctual.
        enable({m_controls.blockSizeXEdit, m_controls.blockSizeYEdit}, option == m_controls.blockOption);
    } else if (option == m_controls.calculateRadiusOption || option == m_controls.setRadiusOption) {
        m_controls.radiusEdit->setEnabled(option == m_controls.setRadiusOption);
    } else if (option == m_controls.globalVariogramOption) {
        // This only makes hand-set parameters available; the choice between computing and defining
        // stays as it was.
        m_controls.defineParametersOption->setEnabled(true);
    } else if (option == m_controls.localVariogramOption) {
        // A local variogram is always computed, so defining is disabled and computing is selected.
        // That nested call unchecks the define option and locks the parameter boxes, even if
        // computing was already chosen.
        m_controls.defineParametersOption->setEnabled(false);
        select(m_controls.computeVariogramOption);
    } else if (option == m_controls.computeVariogramOption) {
        // Parameters that will be computed cannot be typed in; their old text stays in the boxes.
        enable({m_controls.c0Edit, m_controls.c1Edit, m_controls.c2Edit, m_controls.a1Edit, m_controls.a2Edit,
                m_controls.alphaEdit},
               false);
        enable({m_controls.lagCountEdit, m_controls.maxDistanceEdit, m_controls.plotVariogramBox, m_controls.plotMapBox,
                m_controls.weightingList},
               true);
    } else if (option == m_controls.defineParametersOption) {
        defineParametersRule();
    } else if (option == m_controls.gridFileOption) {
        // A grid file replaces the rectangle, so both the limits and the spacing are locked.
        m_controls.gridFileEdit->setEnabled(true);
        enable({m_controls.xMinimumEdit, m_controls.xMaximumEdit, m_controls.yMinimumEdit, m_controls.yMaximumEdit,
                m_controls.spacingEdit},
               false);
        for (OptionButton* other : {m_controls.dataRangeOption, m_controls.ownLimitsOption, m_controls.boundaryOption})
            other->setChecked(false);
    } else if (option == m_controls.ownLimitsOption || option == m_controls.dataRangeOption) {
        m_controls.gridFileEdit->setEnabled(false);
        // The limits open only for "Define limit"; with the data range they are locked.
        enable({m_controls.xMinimumEdit, m_controls.xMaximumEdit, m_controls.yMinimumEdit, m_controls.yMaximumEdit},
               option == m_controls.ownLimitsOption);
        // Choosing a grid file locks the spacing, so it has to be unlocked on the way back.
        enable({m_controls.spacingEdit, m_controls.calculateRadiusOption}, true);
        for (OptionButton* other : {m_controls.gridFileOption, m_controls.boundaryOption}) other->setChecked(false);
    } else if (option == m_controls.boundaryOption) {
        boundaryRule();
    }
}

// The model code and which parameter boxes the model uses.
void MainWindow::defineParametersRule() {
    // Codes start at 1. "Matern" at position 6 gives 7, which enables alpha and locks c2 and a2;
    // "Double exponential" at 8 gives 9, which does the opposite. Typed text that is no item gives
    // -1 + 1 = 0, which leaves all three locked.
    const int model = selectedPosition(m_controls.modelList) + 1;
    m_state.shared.modelNumber = model;
    enable({m_controls.c0Edit, m_controls.c1Edit, m_controls.a1Edit}, true);
    enable({m_controls.c2Edit, m_controls.a2Edit}, model >= kFirstDoubleModel);
    m_controls.alphaEdit->setEnabled(model >= kFirstShapeModel && model < kFirstDoubleModel);
}

void MainWindow::modelRule() {
    // While the variogram is computed the parameter boxes must stay locked, so a new model changes
    // neither them nor the shared model number. Choosing to define parameters later picks up the
    // model then selected.
    if (m_controls.computeVariogramOption->isChecked()) return;
    defineParametersRule();
}

// Reads the box itself instead of taking the signal's value, so setTicked can call it without an
// argument.
void MainWindow::maxDistanceRule() { m_controls.maxDistanceEdit->setEnabled(m_controls.maxDistanceBox->isChecked()); }

// Switches to a field boundary: checks that a data file is named, locks the other inputs, asks for
// the boundary file and hands both names to the grid dialog.
void MainWindow::boundaryRule() {
    // Tested before anything else changes, so without a data file only the boundary option is
    // taken back and the other choices stand.
    if (m_controls.dataFileEdit->text().isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Error, no Data-File is specified"));
        m_controls.boundaryOption->setChecked(false);
        return;
    }
    enable({m_controls.gridFileEdit, m_controls.xMinimumEdit, m_controls.xMaximumEdit, m_controls.yMinimumEdit,
            m_controls.yMaximumEdit},
           false);
    // The spacing still applies inside a boundary, and an earlier grid file choice may have locked
    // it.
    m_controls.spacingEdit->setEnabled(true);
    for (OptionButton* other : {m_controls.gridFileOption, m_controls.dataRangeOption, m_controls.ownLimitsOption})
        other->setChecked(false);
    const std::optional<QString> boundary =
        m_state.dialogs().openFileName(this, QStringLiteral("Open Boundary File ..."), QString());
    if (!boundary) {
        // Unchecking emits toggled with false, which connectRules ignores, so no rule runs again
        // from here.
        m_controls.boundaryOption->setChecked(false);
        return;
    }
    if (m_state.procedures.openGridDialogWithBoundary)
        m_state.procedures.openGridDialogWithBoundary(*boundary, m_controls.dataFileEdit->text());
}

}  // namespace kestro::frontend
