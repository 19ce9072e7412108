/*
 * Lays out the variogram tab and fills the variogram part of the MainWindowControls it is handed.
 * Two helpers each create their controls, store the pointers in that struct, set the starting
 * state and return one half of the tab, which the builder places side by side. No signals are
 * connected and no list items are added here, so code that holds the struct has to supply both.
 * The stored pointers can be used only once the builder has run.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/run_settings/main_window/choice_list.hpp"
#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/main_window_controls.hpp"
#include "frontend/run_settings/main_window/main_window_tabs.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

// Makes a list that can also be typed into. Typed text may therefore match no item, so whoever
// reads the list must check for that, as Save and Run do when they refuse such a name.
QComboBox* editableList(const char* name, const QString& accessibleName) {
    auto* list = new ChoiceList;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    // Has to come before lineEdit() below, because a combo box that is not editable has no line
    // edit and returns null.
    list->setEditable(true);
    // Pressing Enter on an unknown name must not add it to the items, or it would then count as a
    // valid choice.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Where the typing goes, named as the box.
    list->lineEdit()->setAccessibleName(accessibleName);
    return list;
}

// Returns a layout that has no parent yet. The controls in it get their parent widget when the
// caller adds the layout to the tab's own.
QVBoxLayout* modelAndChoices(MainWindowControls& c) {
    c.modelList = editableList("varmodel", QStringLiteral("Variogram model"));
    c.weightingList = editableList("Weighting", QStringLiteral("Weighting"));
    c.localVariogramOption = option("locvar", QStringLiteral("Local variogram"));
    c.localVariogramOption->setChecked(true);
    c.globalVariogramOption = option("glovar", QStringLiteral("Global variogram"));
    c.plotVariogramBox = checkBox("plot_var", QStringLiteral("Plot variogram"));
    c.plotVariogramBox->setChecked(true);
    c.plotMapBox = checkBox("plot_map", QStringLiteral("Plot map of interpolation "));
    c.plotMapBox->setChecked(true);
    c.fitVariogramButton =
        button("Command3", QStringLiteral("Fit Variogram"), QStringLiteral("Calculate and fit variogram"));

    auto* lists = new QGridLayout;
    addLabelled(lists, 0, 0, QStringLiteral("Variogram model"), c.modelList);
    addLabelled(lists, 1, 0, QStringLiteral("Weighting"), c.weightingList);
    // Spare width goes to the lists, while the captions keep their natural width.
    lists->setColumnStretch(1, 1);

    QGroupBox* calculation = group(QStringLiteral("Variogram calculation"));
    auto* calculationLayout = new QVBoxLayout(calculation);
    calculationLayout->addWidget(c.localVariogramOption);
    calculationLayout->addWidget(c.globalVariogramOption);

    QGroupBox* graphics = group(QStringLiteral("Graphics"));
    auto* graphicsLayout = new QVBoxLayout(graphics);
    graphicsLayout->addWidget(c.plotVariogramBox);
    graphicsLayout->addWidget(c.plotMapBox);

    auto* column = new QVBoxLayout;
    column->addLayout(lists);
    column->addWidget(calculation);
    column->addWidget(graphics);
    // Without the alignment the button would be stretched across the whole column.
    column->addWidget(c.fitVariogramButton, 0, Qt::AlignLeft);
    column->addStretch();
    return column;
}

QGroupBox* computation(MainWindowControls& c) {
    c.computeVariogramOption = option("compute_var", QStringLiteral("Compute Variogram"));
    c.computeVariogramOption->setChecked(true);
    c.defineParametersOption = option("define_par", QStringLiteral("Define parameters"));
    c.lagCountEdit = textBox("lags", QStringLiteral("30"), QStringLiteral("No. of lags"));
    c.lagToleranceEdit = textBox("tolag", QStringLiteral("50"), QStringLiteral("Lag tolerance (%)"));
    c.maxDistanceBox = checkBox("maxdis", QStringLiteral("define max distance"));
    c.maxDistanceEdit = textBox("distance", QStringLiteral("100"), QStringLiteral("Maximum distance"));
    // The distance starts locked, since the box beside it is not ticked here.
    c.maxDistanceEdit->setEnabled(false);
    c.c0Edit = textBox("C0", QStringLiteral("0"), QStringLiteral("C0"));
    c.c1Edit = textBox("C1", QStringLiteral("1"), QStringLiteral("C1"));
    c.a1Edit = textBox("A1", QStringLiteral("10"), QStringLiteral("A1"));
    c.c2Edit = textBox("C2", QStringLiteral("1"), QStringLiteral("C2"));
    c.a2Edit = textBox("A2", QStringLiteral("1"), QStringLiteral("A2"));
    c.alphaEdit = textBox("alfa", QStringLiteral("1"), QStringLiteral("Alfa"));
    // The six model parameters start locked to match "Compute Variogram", which is checked above.
    // A change of the default option has to change this too.
    for (QLineEdit* parameter : {c.c0Edit, c.c1Edit, c.a1Edit, c.c2Edit, c.a2Edit, c.alphaEdit})
        parameter->setEnabled(false);

    QGroupBox* box = group(QStringLiteral("Variogram computation"));
    // Four columns hold two pairs of caption and field: C0, C1 and A1 on the left, C2, A2 and Alfa
    // beside them in the same rows 5 to 7. The wider rows above span the columns that the second
    // pair uses.
    auto* grid = new QGridLayout(box);
    grid->addWidget(c.computeVariogramOption, 0, 0, 1, 4);
    grid->addWidget(c.defineParametersOption, 1, 0, 1, 4);
    addLabelled(grid, 2, 0, QStringLiteral("No. of lags "), c.lagCountEdit, 3);
    addLabelled(grid, 3, 0, QStringLiteral("Lag tolerance (%)"), c.lagToleranceEdit, 3);
    grid->addWidget(c.maxDistanceBox, 4, 0);
    grid->addWidget(c.maxDistanceEdit, 4, 1, 1, 3);
    addLabelled(grid, 5, 0, QStringLiteral("C0"), c.c0Edit);
    addLabelled(grid, 6, 0, QStringLiteral("C1"), c.c1Edit);
    addLabelled(grid, 7, 0, QStringLiteral("A1"), c.a1Edit);
    addLabelled(grid, 5, 2, QStringLiteral("C2"), c.c2Edit);
    addLabelled(grid, 6, 2, QStringLiteral("A2"), c.a2Edit);
    addLabelled(grid, 7, 2, QStringLiteral("Alfa"), c.alphaEdit);
    return box;
}

}  // namespace

QWidget* buildVariogramTab(MainWindowControls& c) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Variogram"));
    auto* layout = new QHBoxLayout(tab);
    // Both halves get stretch 1, so they share spare width equally.
    layout->addLayout(modelAndChoices(c), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(computation(c));
    // Takes up the spare height, so that the group box stays at the top instead of growing with
    // the tab.
    right->addStretch();
    layout->addLayout(right, 1);
    return tab;
}

}  // namespace kestro::frontend
