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

QComboBox* editableList(const char* name, const QString& accessibleName) {
    auto* list = new ChoiceList;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // Where the typing goes, named as the box.
    list->lineEdit()->setAccessibleName(accessibleName);
    return list;
}

QVBoxLayout* modelAndChoices(MainWindowControls& c) {
    c.varmodel = editableList("varmodel", QStringLiteral("Variogram model"));
    c.Weighting = editableList("Weighting", QStringLiteral("Weighting"));
    c.locvar = option("locvar", QStringLiteral("Local variogram"));
    c.locvar->setChecked(true);
    c.glovar = option("glovar", QStringLiteral("Global variogram"));
    c.plot_var = checkBox("plot_var", QStringLiteral("Plot variogram"));
    c.plot_var->setChecked(true);
    c.plot_map = checkBox("plot_map", QStringLiteral("Plot map of interpolation "));
    c.plot_map->setChecked(true);
    c.fitVariogramButton =
        button("Command3", QStringLiteral("Fit Variogram"), QStringLiteral("Calculate and fit variogram"));

    auto* lists = new QGridLayout;
    addLabelled(lists, 0, 0, QStringLiteral("Variogram model"), c.varmodel);
    addLabelled(lists, 1, 0, QStringLiteral("Weighting"), c.Weighting);
    lists->setColumnStretch(1, 1);

    QGroupBox* calculation = group(QStringLiteral("Variogram calculation"));
    auto* calculationLayout = new QVBoxLayout(calculation);
    calculationLayout->addWidget(c.locvar);
    calculationLayout->addWidget(c.glovar);

    QGroupBox* graphics = group(QStringLiteral("Graphics"));
    auto* graphicsLayout = new QVBoxLayout(graphics);
    graphicsLayout->addWidget(c.plot_var);
    graphicsLayout->addWidget(c.plot_map);

    auto* column = new QVBoxLayout;
    column->addLayout(lists);
    column->addWidget(calculation);
    column->addWidget(graphics);
    column->addWidget(c.fitVariogramButton, 0, Qt::AlignLeft);
    column->addStretch();
    return column;
}

QGroupBox* computation(MainWindowControls& c) {
    c.compute_var = option("compute_var", QStringLiteral("Compute Variogram"));
    c.compute_var->setChecked(true);
    c.define_par = option("define_par", QStringLiteral("Define parameters"));
    c.lags = textBox("lags", QStringLiteral("30"), QStringLiteral("No. of lags"));
    c.tolag = textBox("tolag", QStringLiteral("50"), QStringLiteral("Lag tolerance (%)"));
    c.maxdis = checkBox("maxdis", QStringLiteral("define max distance"));
    c.distance = textBox("distance", QStringLiteral("100"), QStringLiteral("Maximum distance"));
    c.distance->setEnabled(false);
    c.C0 = textBox("C0", QStringLiteral("0"), QStringLiteral("C0"));
    c.C1 = textBox("C1", QStringLiteral("1"), QStringLiteral("C1"));
    c.A1 = textBox("A1", QStringLiteral("10"), QStringLiteral("A1"));
    c.C2 = textBox("C2", QStringLiteral("1"), QStringLiteral("C2"));
    c.A2 = textBox("A2", QStringLiteral("1"), QStringLiteral("A2"));
    c.alfa = textBox("alfa", QStringLiteral("1"), QStringLiteral("Alfa"));
    for (QLineEdit* parameter : {c.C0, c.C1, c.A1, c.C2, c.A2, c.alfa}) parameter->setEnabled(false);

    QGroupBox* box = group(QStringLiteral("Variogram computation"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(c.compute_var, 0, 0, 1, 4);
    grid->addWidget(c.define_par, 1, 0, 1, 4);
    addLabelled(grid, 2, 0, QStringLiteral("No. of lags "), c.lags, 3);
    addLabelled(grid, 3, 0, QStringLiteral("Lag tolerance (%)"), c.tolag, 3);
    grid->addWidget(c.maxdis, 4, 0);
    grid->addWidget(c.distance, 4, 1, 1, 3);
    addLabelled(grid, 5, 0, QStringLiteral("C0"), c.C0);
    addLabelled(grid, 6, 0, QStringLiteral("C1"), c.C1);
    addLabelled(grid, 7, 0, QStringLiteral("A1"), c.A1);
    addLabelled(grid, 5, 2, QStringLiteral("C2"), c.C2);
    addLabelled(grid, 6, 2, QStringLiteral("A2"), c.A2);
    addLabelled(grid, 7, 2, QStringLiteral("Alfa"), c.alfa);
    return box;
}

}  // namespace

QWidget* buildVariogramTab(MainWindowControls& c) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Variogram"));
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(modelAndChoices(c), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(computation(c));
    right->addStretch();
    layout->addLayout(right, 1);
    return tab;
}

}  // namespace kestro::frontend
