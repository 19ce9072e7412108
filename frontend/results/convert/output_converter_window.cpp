// The converter window's controls and their layout.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frontend/results/convert/output_converter.hpp"
#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// Builds the converter window: the source file boxes on top, then a group for the text conversion
// and one for the grid conversion. Every control that the actions read or the constructor connects
// is kept in m_controls, so buildWindow has to run before anything else touches that struct.
// Defaults are set while building, and the main window's directory and file name are copied over
// them last. Qt's parent-child ownership frees the widgets, so nothing is deleted by hand.
constexpr int kNameBoxChars = 40;

// Returns the pointer it was given, with its own type, so a control can be created, named and
// stored in one expression. The accessible name is what a screen reader says; it matters most
// where the visible text tells little, as on the "..." button.
template <class Control>
Control* named(Control* control, const char* name, const QString& accessibleName) {
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(accessibleName);
    return control;
}

// Without a text the box starts empty. The label is only the accessible name; the visible label is
// added separately in the layout.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& label, const QString& text = QString()) {
    return named(new QLineEdit(text, parent), name, label);
}

}  // namespace

OutputConverter::OutputConverter(ProgramState& state) : m_state(state) {
    setObjectName(QLatin1String(form_name::outputConverter));
    setWindowTitle(QStringLiteral("Kestro Output File Conversion"));
    // Closing destroys the window, so it must be created with new. Whatever was typed is lost, and
    // the next opening starts again from the defaults and the main window's names.
    setAttribute(Qt::WA_DeleteOnClose);
    // The connections below use the button pointers, which are null until this has run.
    buildWindow();
    connect(m_controls.browseKrigedButton, &QPushButton::clicked, this, &OutputConverter::browseKrigedFile);
    connect(m_controls.convertTextButton, &QPushButton::clicked, this, &OutputConverter::convertToText);
    connect(m_controls.convertGridButton, &QPushButton::clicked, this, &OutputConverter::convertToGrid);
    // Last, because it writes into boxes that buildWindow creates and replaces their defaults,
    // such as "kriged.txt".
    takeMainWindowFiles();
}

void OutputConverter::buildWindow() {
    m_controls.outputDirectoryEdit = textBox(this, "Outdir", QStringLiteral("Output directory"));
    m_controls.krigedFileEdit =
        textBox(this, "krgfile", QStringLiteral("Kestro Output File"), QStringLiteral("kriged.txt"));
    m_controls.browseKrigedButton =
        named(new QPushButton(QStringLiteral("..."), this), "Command6", QStringLiteral("Browse directory"));
    m_controls.browseKrigedButton->setToolTip(QStringLiteral("Browse directory"));
    // Room for a folder of some depth; the boxes grow with the window.
    m_controls.outputDirectoryEdit->setMinimumWidth(fontMetrics().averageCharWidth() * kNameBoxChars);
    auto* source = new QGridLayout;
    source->addWidget(new QLabel(QStringLiteral("Output directory"), this), 0, 0);
    source->addWidget(m_controls.outputDirectoryEdit, 0, 1);
    source->addWidget(m_controls.browseKrigedButton, 0, 2);
    source->addWidget(new QLabel(QStringLiteral("Kestro Output File"), this), 1, 0);
    source->addWidget(m_controls.krigedFileEdit, 1, 1);
    // Only the column of the boxes takes extra width; the labels and the browse button keep their
    // size.
    source->setColumnStretch(1, 1);

    auto* text = group(QStringLiteral("Text File"));
    m_controls.convertedFileEdit =
        textBox(text, "outfile", QStringLiteral("Converted file"), QStringLiteral("kriged_output.txt"));
    // Radio buttons that share a parent exclude one another. A box of their own keeps the three
    // separators apart from other choices.
    auto* fieldEnd = group(QStringLiteral("End of field"));
    m_controls.commaSeparatorOption =
        named(new QRadioButton(QStringLiteral("Comma"), fieldEnd), "koma", QStringLiteral("Comma"));
    m_controls.tabSeparatorOption =
        named(new QRadioButton(QStringLiteral("Tab"), fieldEnd), "tabs", QStringLiteral("Tab"));
    m_controls.spaceSeparatorOption =
        named(new QRadioButton(QStringLiteral("Space"), fieldEnd), "space", QStringLiteral("Space"));
    // Checked from the start, so the group always has a choice; it is also the one textOptions
    // falls back to.
    m_controls.commaSeparatorOption->setChecked(true);
    auto* ends = new QVBoxLayout(fieldEnd);
    for (QRadioButton* option :
         {m_controls.commaSeparatorOption, m_controls.tabSeparatorOption, m_controls.spaceSeparatorOption})
        ends->addWidget(option);
    m_controls.includeHeaderBox =
        named(new QCheckBox(QStringLiteral("Include header"), text), "ihead", QStringLiteral("Include header"));
    m_controls.includeRowNumberBox =
        named(new QCheckBox(QStringLiteral("Include row number"), text), "iron", QStringLiteral("Include row number"));
    m_controls.includeMissingValuesBox = named(new QCheckBox(QStringLiteral("Include missing values"), text), "misval",
                                      QStringLiteral("Include missing values"));
    // By default the text file gets the header and the missing values, but no row numbers.
    m_controls.includeHeaderBox->setChecked(true);
    m_controls.includeMissingValuesBox->setChecked(true);
    // Both conversion buttons read "Convert" on the screen; only the accessible names tell them
    // apart for a screen reader.
    m_controls.convertTextButton =
        named(new QPushButton(QStringLiteral("Convert"), text), "Command1", QStringLiteral("Convert to text file"));
    auto* outfileRow = new QFormLayout;
    outfileRow->addRow(QStringLiteral("Converted file"), m_controls.convertedFileEdit);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box :
         {m_controls.includeHeaderBox, m_controls.includeRowNumberBox, m_controls.includeMissingValuesBox})
        checks->addWidget(box);
    // Takes up the spare height, so the check boxes stay together at the top of their column.
    checks->addStretch();
    // Each Convert button beside its choices, not on a row of its own: the
    // window then fits a 600-pixel screen also with a large font.
    auto* choices = new QHBoxLayout;
    choices->addWidget(fieldEnd);
    // The stretch of 1 gives the spare width to the check boxes, which moves the button to the
    // right edge.
    choices->addLayout(checks, 1);
    choices->addWidget(m_controls.convertTextButton, 0, Qt::AlignBottom);
    // Constructed with the group as parent, the layout becomes that group's layout, and the
    // widgets of the layouts added to it are placed inside the group.
    auto* textLayout = new QVBoxLayout(text);
    textLayout->addLayout(outfileRow);
    textLayout->addLayout(choices);

    auto* grid = group(QStringLiteral("ASCII Grid"));
    // Broken by hand: a wrapped label gets too little height in a tall window.
    auto* note = new QLabel(QStringLiteral("A kriged output file of a regular grid (as made with the grid generator)\n"
                                           "can be converted into grid files for Surfer or for ArcView and other GIS."),
                            grid);
    m_controls.krigedGridFileEdit =
        textBox(grid, "kfile", QStringLiteral("Kriged grid file"), QStringLiteral("kriged.asc"));
    m_controls.errorGridFileEdit =
        textBox(grid, "vfile", QStringLiteral("Std. dev of kriged grid file"), QStringLiteral("sd_kriged.asc"));
    // Its parent is the grid group, so this pair excludes only each other and leaves the separator
    // choice alone.
    m_controls.surferFormatOption =
        named(new QRadioButton(QStringLiteral("Surfer GRD file"), grid), "Option1", QStringLiteral("Surfer GRD file"));
    m_controls.arcAsciiFormatOption = named(new QRadioButton(QStringLiteral("ARC View/ GIS ASCII Raster Grid"), grid),
                                            "Option2", QStringLiteral("ARC View/ GIS ASCII Raster Grid"));
    // Fits the default names above, which end in ".asc". gridConversion tests only the Surfer
    // button, so this one is the remaining case.
    m_controls.arcAsciiFormatOption->setChecked(true);
    m_controls.convertGridButton =
        named(new QPushButton(QStringLiteral("Convert"), grid), "Command2", QStringLiteral("Convert to grid files"));
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Kriged grid file"), m_controls.krigedGridFileEdit);
    names->addRow(QStringLiteral("Std. dev of kriged grid file"), m_controls.errorGridFileEdit);
    auto* formats = new QVBoxLayout;
    formats->addWidget(m_controls.surferFormatOption);
    formats->addWidget(m_controls.arcAsciiFormatOption);
    auto* formatRow = new QHBoxLayout;
    formatRow->addLayout(formats, 1);
    // Aligned to the bottom, the button keeps its natural height beside the two stacked options
    // instead of being centred or stretched.
    formatRow->addWidget(m_controls.convertGridButton, 0, Qt::AlignBottom);
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->addWidget(note);
    gridLayout->addLayout(names);
    gridLayout->addLayout(formatRow);

    auto* central = new QWidget;
    // A QMainWindow shows its content through a central widget, which it then owns; a layout set
    // on the window itself would not work.
    setCentralWidget(central);
    auto* window = new QVBoxLayout(central);
    // The source controls were created as children of the window; adding their layout here moves
    // them into the central widget.
    window->addLayout(source);
    window->addWidget(text);
    window->addWidget(grid);
    // In a window taller than needed, the spare height gathers below the groups instead of pulling
    // them apart.
    window->addStretch();
}

}  // namespace kestro::frontend
