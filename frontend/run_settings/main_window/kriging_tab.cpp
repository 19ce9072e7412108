/*
 * Builds the "Kriging" tab as three equal columns and stores each control that other code needs in
 * MainWindowControls. Each helper first creates its controls with their start values, then places
 * them in group boxes and returns a layout or box for the caller to insert. The tab is built
 * before MainWindow connects its rules, so checking an option here triggers nothing. The enabled
 * states therefore have to be set by hand to agree with the options checked at the start.
 */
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

// Stacks the given widgets in a titled box, in list order. The list holds plain QWidget pointers,
// so an edit box can sit among the options, as the radius box does. Adding a widget to the box's
// layout makes the box its parent and so its owner.
QGroupBox* optionsGroup(const QString& title, std::initializer_list<QWidget*> options) {
    QGroupBox* box = group(title);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* option : options) layout->addWidget(option);
    return box;
}

// Creates the left column: the kriging method, the block size and the search radius. The returned
// layout has no parent yet, so the caller must add it to another layout, which then takes over its
// widgets.
QVBoxLayout* methodAndRadius(MainWindowControls& c) {
    c.punctualOption = option("punctual", QStringLiteral("Punctual kriging"));
    c.blockOption = option("block", QStringLiteral("Block kriging"));
    // Block kriging is the start choice, which is why the two block size boxes are left enabled.
    // Starting with punctual instead would also need them disabled here, as optionSelected does
    // for a later choice.
    c.blockOption->setChecked(true);
    c.blockSizeXEdit = textBox("xblock", QStringLiteral("10"), QStringLiteral("Block size x"));
    c.blockSizeYEdit = textBox("yblock", QStringLiteral("10"), QStringLiteral("Block size y"));
    c.calculateRadiusOption = option("calc_rad", QStringLiteral("Calculate radius"));
    c.calculateRadiusOption->setChecked(true);
    c.setRadiusOption = option("set_rad", QStringLiteral("Set radius"));
    c.radiusEdit = textBox("rad", QStringLiteral("100"), QStringLiteral("Search radius"));
    // Matches "Calculate radius" being checked above; optionSelected enables the box once "Set
    // radius" is chosen.
    c.radiusEdit->setEnabled(false);

    QGroupBox* blockSize = group(QStringLiteral("Block Kriging"));
    auto* blockGrid = new QGridLayout(blockSize);
    // The caption spans both columns of row 0, above the x and y rows.
    blockGrid->addWidget(new QLabel(QStringLiteral("Block size")), 0, 0, 1, 2);
    addLabelled(blockGrid, 1, 0, QStringLiteral("x"), c.blockSizeXEdit);
    addLabelled(blockGrid, 2, 0, QStringLiteral("y"), c.blockSizeYEdit);

    auto* column = new QVBoxLayout;
    column->addWidget(optionsGroup(QStringLiteral("Method"), {c.punctualOption, c.blockOption}));
    column->addWidget(blockSize);
    column->addWidget(
        optionsGroup(QStringLiteral("Search Radius"), {c.calculateRadiusOption, c.setRadiusOption, c.radiusEdit}));
    // Takes up the spare height at the bottom, so the groups stay together at the top of the
    // column.
    column->addStretch();
    return column;
}

// Creates the middle column: the number of data points used, the kriging variants and the data
// uncertainty. The limits named in the labels are not enforced by these boxes, which accept free
// text; the settings are checked when they are saved.
QVBoxLayout* neighbourhoodAndOptions(MainWindowControls& c) {
    c.minimumPointsEdit = textBox("min_int", QStringLiteral("90"), QStringLiteral("Min no. data (min 4)"));
    c.maximumPointsEdit = textBox("max_int", QStringLiteral("100"), QStringLiteral("Max no. data (max 300)"));
    c.lognormal = checkBox("lognormal", QStringLiteral("lognormal kriging"));
    c.trend = checkBox("trend", QStringLiteral("quadratic trend"));
    c.trend->setToolTip(QStringLiteral("Sorry this feature is not available yet"));
    // The user cannot tick a disabled box, so trend stays false unless code ticks it.
    // gatherSettings still reads it.
    c.trend->setEnabled(false);
    c.dataUncertaintyEdit = textBox("sigsq", QStringLiteral("0.0"), QStringLiteral("sigma2 (data uncertainty)"));
    c.nonNegativeWeightsBox = checkBox("noneg", QStringLiteral("non-negative weight"));

    QGroupBox* neighbourhood = group(QStringLiteral("Neighborhood for interpolation"));
    auto* grid = new QGridLayout(neighbourhood);
    addLabelled(grid, 0, 0, QStringLiteral("Min no. data (min 4)"), c.minimumPointsEdit);
    addLabelled(grid, 1, 0, QStringLiteral("Max no. data (max 300)"), c.maximumPointsEdit);

    QGroupBox* uncertainty = group({});
    auto* uncertaintyGrid = new QGridLayout(uncertainty);
    addLabelled(uncertaintyGrid, 0, 0, QStringLiteral("sigma2 (data uncertainty)"), c.dataUncertaintyEdit);

    auto* column = new QVBoxLayout;
    column->addWidget(neighbourhood);
    column->addWidget(optionsGroup({}, {c.lognormal, c.trend}));
    column->addWidget(uncertainty);
    column->addWidget(c.nonNegativeWeightsBox);
    column->addStretch();
    return column;
}

// Creates the box for interpolating over a rectangle, with the spacing and the two ways to set its
// limits. These two options also exclude the grid file and boundary options, which predictionArea
// puts in other boxes; optionSelected clears across the boxes.
QGroupBox* rectangle(MainWindowControls& c) {
    c.spacingEdit = textBox("numint", QStringLiteral("1"), QStringLiteral("Distance between interpolation"));
    c.dataRangeOption = option("intermaxmin", QStringLiteral("Interpolate data from min to max "));
    // The start choice takes the limits from the data, so the four limit boxes below start
    // disabled.
    c.dataRangeOption->setChecked(true);
    c.ownLimitsOption = option("interlimit", QStringLiteral("Define limit"));
    c.xMinimumEdit = textBox("minxint", QStringLiteral("0"), QStringLiteral("x min"));
    c.xMaximumEdit = textBox("maxxint", QStringLiteral("0"), QStringLiteral("x max"));
    c.yMinimumEdit = textBox("minyint", QStringLiteral("0"), QStringLiteral("y min"));
    c.yMaximumEdit = textBox("maxyint", QStringLiteral("0"), QStringLiteral("y max"));
    for (QLineEdit* limit : {c.xMinimumEdit, c.xMaximumEdit, c.yMinimumEdit, c.yMaximumEdit}) limit->setEnabled(false);

    QGroupBox* box = group(QStringLiteral("Rectangle Interpolation"));
    auto* spacing = new QGridLayout;
    addLabelled(spacing, 0, 0, QStringLiteral("Distance between interpolation"), c.spacingEdit);
    auto* limits = new QGridLayout;
    // The limits form a small table: row 0 holds the headings, column 0 the axis names, and the
    // boxes fill rows 1 and 2. The maximum of y, for example, sits at row 2, column 2.
    limits->addWidget(new QLabel(QStringLiteral("min")), 0, 1, Qt::AlignHCenter);
    limits->addWidget(new QLabel(QStringLiteral("max")), 0, 2, Qt::AlignHCenter);
    limits->addWidget(new QLabel(QStringLiteral("x")), 1, 0);
    limits->addWidget(c.xMinimumEdit, 1, 1);
    limits->addWidget(c.xMaximumEdit, 1, 2);
    limits->addWidget(new QLabel(QStringLiteral("y")), 2, 0);
    limits->addWidget(c.yMinimumEdit, 2, 1);
    limits->addWidget(c.yMaximumEdit, 2, 2);
    // Columns 1 and 2 share the spare width equally, while the axis names in column 0 keep their
    // natural width.
    limits->setColumnStretch(1, 1);
    limits->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(spacing);
    layout->addWidget(c.dataRangeOption);
    layout->addWidget(c.ownLimitsOption);
    layout->addLayout(limits);
    return box;
}

// Creates the right column: the rectangle, the boundary and the grid file. Neither option made
// here starts checked, because rectangle checks the data-range option.
QVBoxLayout* predictionArea(MainWindowControls& c) {
    c.boundaryOption = option("define_boundary", QStringLiteral("Define field boundary"));
    c.generateBoundaryButton =
        button("gen_bound", QStringLiteral("Generate Boundary"), QStringLiteral("Draw boundary around the field"));
    c.gridFileOption = option("intergrid", QStringLiteral("Define Grid File"));
    c.gridFileEdit = textBox("gridfile", {}, QStringLiteral("Grid file"));
    // Enabled by optionSelected when the grid file option is chosen. browseGridFile can fill the
    // box while it is disabled, since that blocks only the user's input.
    c.gridFileEdit->setEnabled(false);
    c.browseGridButton = button("Command2", QStringLiteral("..."), QStringLiteral("Browse file"));
    // Its tooltip is the data file's button's too: the name says which file.
    c.browseGridButton->setAccessibleName(QStringLiteral("Browse grid file"));

    QGroupBox* generate = group(QStringLiteral("Generate Grid"));
    auto* generateLayout = new QVBoxLayout(generate);
    generateLayout->addWidget(c.boundaryOption);
    generateLayout->addWidget(c.generateBoundaryButton);

    QGroupBox* gridFile = group({});
    auto* gridFileLayout = new QGridLayout(gridFile);
    // The option spans both columns, so the file name and its browse button share the row below
    // it.
    gridFileLayout->addWidget(c.gridFileOption, 0, 0, 1, 2);
    gridFileLayout->addWidget(c.gridFileEdit, 1, 0);
    gridFileLayout->addWidget(c.browseGridButton, 1, 1);

    auto* column = new QVBoxLayout;
    // The rectangle's controls do not exist until this call, so nothing above may use them.
    column->addWidget(rectangle(c));
    column->addWidget(generate);
    column->addWidget(gridFile);
    column->addStretch();
    return column;
}

}  // namespace

// Puts the three columns side by side with the same stretch factor, so they share spare width
// evenly. The tab is returned without a parent; buildWindow passes it to addTab, which takes
// ownership. Once this returns, the Kriging controls in c are set and can be read or connected.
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
