#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/main_window_controls.hpp"
#include "frontend/run_settings/main_window/main_window_tabs.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

QGroupBox* optionsGroup(const QString& title, std::initializer_list<QWidget*> options) {
    QGroupBox* box = group(title);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* option : options) layout->addWidget(option);
    return box;
}

QVBoxLayout* methodAndRadius(MainWindowControls& c) {
    c.punctual = option("punctual", QStringLiteral("Punctual kriging"));
    c.block = option("block", QStringLiteral("Block kriging"));
    c.block->setChecked(true);
    c.xblock = textBox("xblock", QStringLiteral("10"), QStringLiteral("Block size x"));
    c.yblock = textBox("yblock", QStringLiteral("10"), QStringLiteral("Block size y"));
    c.calc_rad = option("calc_rad", QStringLiteral("Calculate radius"));
    c.calc_rad->setChecked(true);
    c.set_rad = option("set_rad", QStringLiteral("Set radius"));
    c.rad = textBox("rad", QStringLiteral("100"), QStringLiteral("Search radius"));
    c.rad->setEnabled(false);

    QGroupBox* blockSize = group(QStringLiteral("Block Kriging"));
    auto* blockGrid = new QGridLayout(blockSize);
    blockGrid->addWidget(new QLabel(QStringLiteral("Block size")), 0, 0, 1, 2);
    addLabelled(blockGrid, 1, 0, QStringLiteral("x"), c.xblock);
    addLabelled(blockGrid, 2, 0, QStringLiteral("y"), c.yblock);

    auto* column = new QVBoxLayout;
    column->addWidget(optionsGroup(QStringLiteral("Method"), {c.punctual, c.block}));
    column->addWidget(blockSize);
    column->addWidget(optionsGroup(QStringLiteral("Search Radius"), {c.calc_rad, c.set_rad, c.rad}));
    column->addStretch();
    return column;
}

QVBoxLayout* neighbourhoodAndOptions(MainWindowControls& c) {
    c.min_int = textBox("min_int", QStringLiteral("90"), QStringLiteral("Min no. data (min 4)"));
    c.max_int = textBox("max_int", QStringLiteral("100"), QStringLiteral("Max no. data (max 300)"));
    c.lognormal = checkBox("lognormal", QStringLiteral("lognormal kriging"));
    c.trend = checkBox("trend", QStringLiteral("quadratic trend"));
    c.trend->setToolTip(QStringLiteral("Sorry this feature is not available yet"));
    c.trend->setEnabled(false);
    c.sigsq = textBox("sigsq", QStringLiteral("0.0"), QStringLiteral("sigma2 (data uncertainty)"));
    c.noneg = checkBox("noneg", QStringLiteral("non-negative weight"));

    QGroupBox* neighbourhood = group(QStringLiteral("Neighborhood for interpolation"));
    auto* grid = new QGridLayout(neighbourhood);
    addLabelled(grid, 0, 0, QStringLiteral("Min no. data (min 4)"), c.min_int);
    addLabelled(grid, 1, 0, QStringLiteral("Max no. data (max 300)"), c.max_int);

    QGroupBox* uncertainty = group({});
    auto* uncertaintyGrid = new QGridLayout(uncertainty);
    addLabelled(uncertaintyGrid, 0, 0, QStringLiteral("sigma2 (data uncertainty)"), c.sigsq);

    auto* column = new QVBoxLayout;
    column->addWidget(neighbourhood);
    column->addWidget(optionsGroup({}, {c.lognormal, c.trend}));
    column->addWidget(uncertainty);
    column->addWidget(c.noneg);
    column->addStretch();
    return column;
}

QGroupBox* rectangle(MainWindowControls& c) {
    c.numint = textBox("numint", QStringLiteral("1"), QStringLiteral("Distance between interpolation"));
    c.intermaxmin = option("intermaxmin", QStringLiteral("Interpolate data from min to max "));
    c.intermaxmin->setChecked(true);
    c.interlimit = option("interlimit", QStringLiteral("Define limit"));
    c.minxint = textBox("minxint", QStringLiteral("0"), QStringLiteral("x min"));
    c.maxxint = textBox("maxxint", QStringLiteral("0"), QStringLiteral("x max"));
    c.minyint = textBox("minyint", QStringLiteral("0"), QStringLiteral("y min"));
    c.maxyint = textBox("maxyint", QStringLiteral("0"), QStringLiteral("y max"));
    for (QLineEdit* limit : {c.minxint, c.maxxint, c.minyint, c.maxyint}) limit->setEnabled(false);

    QGroupBox* box = group(QStringLiteral("Rectangle Interpolation"));
    auto* spacing = new QGridLayout;
    addLabelled(spacing, 0, 0, QStringLiteral("Distance between interpolation"), c.numint);
    auto* limits = new QGridLayout;
    limits->addWidget(new QLabel(QStringLiteral("min")), 0, 1, Qt::AlignHCenter);
    limits->addWidget(new QLabel(QStringLiteral("max")), 0, 2, Qt::AlignHCenter);
    limits->addWidget(new QLabel(QStringLiteral("x")), 1, 0);
    limits->addWidget(c.minxint, 1, 1);
    limits->addWidget(c.maxxint, 1, 2);
    limits->addWidget(new QLabel(QStringLiteral("y")), 2, 0);
    limits->addWidget(c.minyint, 2, 1);
    limits->addWidget(c.maxyint, 2, 2);
    limits->setColumnStretch(1, 1);
    limits->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(spacing);
    layout->addWidget(c.intermaxmin);
    layout->addWidget(c.interlimit);
    layout->addLayout(limits);
    return box;
}

QVBoxLayout* predictionArea(MainWindowControls& c) {
    c.define_boundary = option("define_boundary", QStringLiteral("Define field boundary"));
    c.gen_bound = button("gen_bound", QStringLiteral("Generate Boundary"), QStringLiteral("Draw boundary around the field"));
    c.intergrid = option("intergrid", QStringLiteral("Define Grid File"));
    c.gridfile = textBox("gridfile", {}, QStringLiteral("Grid file"));
    c.gridfile->setEnabled(false);
    c.browseGridButton = button("Command2", QStringLiteral("..."), QStringLiteral("Browse file"));
    // Its tooltip is the data file's button's too: the name says which file.
    c.browseGridButton->setAccessibleName(QStringLiteral("Browse grid file"));

    QGroupBox* generate = group(QStringLiteral("Generate Grid"));
    auto* generateLayout = new QVBoxLayout(generate);
    generateLayout->addWidget(c.define_boundary);
    generateLayout->addWidget(c.gen_bound);

    QGroupBox* gridFile = group({});
    auto* gridFileLayout = new QGridLayout(gridFile);
    gridFileLayout->addWidget(c.intergrid, 0, 0, 1, 2);
    gridFileLayout->addWidget(c.gridfile, 1, 0);
    gridFileLayout->addWidget(c.browseGridButton, 1, 1);

    auto* column = new QVBoxLayout;
    column->addWidget(rectangle(c));
    column->addWidget(generate);
    column->addWidget(gridFile);
    column->addStretch();
    return column;
}

}  // namespace

QWidget* buildKrigingTab(MainWindowControls& c) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Kriging"));
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(methodAndRadius(c), 1);
    layout->addLayout(neighbourhoodAndOptions(c), 1);
    layout->addLayout(predictionArea(c), 1);
    return tab;
}

}  // namespace kestro::frontend
