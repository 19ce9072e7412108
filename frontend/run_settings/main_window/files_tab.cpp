/*
 * Builds the Files tab: the title on top, the drive, folder and file lists on the left, and the
 * data and output groups on the right. buildFilesTab() calls one helper for each area; the helpers
 * create the controls, store their pointers in the shared MainWindowControls and return a layout
 * or group to be placed. Nothing is connected and no folder is listed here, so the lists start
 * empty. The pointers in the struct can be used once buildFilesTab() has returned.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/main_window_controls.hpp"
#include "frontend/run_settings/main_window/main_window_tabs.hpp"

namespace kestro::frontend {

namespace {

// The controls and the returned column have no parent yet. They get one when the caller adds the
// column to the tab's layout, so the result must not be dropped.
QLayout* folderAndFileLists(MainWindowControls& c) {
    c.driveList = new QComboBox;
    c.driveList->setObjectName(QStringLiteral("Drive1"));
    c.driveList->setAccessibleName(QStringLiteral("Drive"));
    c.folderList = new FolderList;
    c.folderList->setObjectName(QStringLiteral("Dir1"));
    c.folderList->setAccessibleName(QStringLiteral("Directory :"));
    c.folderPath = new QLabel;
    c.folderPath->setObjectName(QStringLiteral("Dir1Path"));
    c.folderPath->setWordWrap(true);
    // Lets the user select the path with the mouse, for copying it.
    c.folderPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c.fileList = new FileList;
    c.fileList->setObjectName(QStringLiteral("File1"));
    c.fileList->setAccessibleName(QStringLiteral("File Name:"));
    c.fileList->setToolTip(QStringLiteral("Double click filename"));

    auto* column = new QVBoxLayout;
    column->addWidget(c.driveList);
    auto* directory = new QLabel(QStringLiteral("Directory :"));
    directory->setBuddy(c.folderList);
    column->addWidget(directory);
    column->addWidget(c.folderPath);
    // Both lists have stretch 1, so they share the spare height equally while the labels and the
    // drive list keep theirs.
    column->addWidget(c.folderList, 1);
    auto* fileName = new QLabel(QStringLiteral("File Name:"));
    fileName->setBuddy(c.fileList);
    column->addWidget(fileName);
    column->addWidget(c.fileList, 1);
    return column;
}

// Only the missing value starts with a text; the file name and the column numbers start empty.
QGroupBox* dataGroup(MainWindowControls& c) {
    c.dataFileEdit = textBox("DatFile", {}, QStringLiteral("Data File"));
    c.browseDataButton = button("Command1", QStringLiteral("..."), QStringLiteral("Browse file"));
    // Its tooltip is the grid file's button's too: the name says which file.
    c.browseDataButton->setAccessibleName(QStringLiteral("Browse data file"));
    c.selectDataButton = button("Command4", QStringLiteral("Select Data"));
    c.columnCountEdit = textBox("numcol", {}, QStringLiteral("No. columns"));
    c.xColumnEdit = textBox("colx", {}, QStringLiteral("X column"));
    c.yColumnEdit = textBox("coly", {}, QStringLiteral("Y column"));
    c.dataColumnEdit = textBox("colz", {}, QStringLiteral("Data column"));
    c.missingValueEdit = textBox("valmis", QStringLiteral("-9999"), QStringLiteral("Missing value"));

    QGroupBox* data = group(QStringLiteral("Data"));
    auto* grid = new QGridLayout(data);
    // The grid has five columns. The label takes column 0, the box columns 1 to 3 and the browse
    // button column 4, while the rows below hold two pairs of label and box in columns 0 to 3.
    addLabelled(grid, 0, 0, QStringLiteral("Data File"), c.dataFileEdit, 3);
    grid->addWidget(c.browseDataButton, 0, 4);
    addLabelled(grid, 1, 0, QStringLiteral("No. columns"), c.columnCountEdit);
    addLabelled(grid, 1, 2, QStringLiteral("Missing value"), c.missingValueEdit);
    addLabelled(grid, 2, 0, QStringLiteral("X column"), c.xColumnEdit);
    addLabelled(grid, 2, 2, QStringLiteral("Y column"), c.yColumnEdit);
    addLabelled(grid, 3, 0, QStringLiteral("Data column"), c.dataColumnEdit);
    // Spans columns 2 to 4, so it fills the row to the right of the data column's box.
    grid->addWidget(c.selectDataButton, 3, 2, 1, 3);
    return data;
}

// All the file names but the directory start with a default. The browse button needs no name of
// its own set here: button() names one captioned "..." by its tooltip.
QGroupBox* outputGroup(MainWindowControls& c) {
    c.outputDirectoryEdit = textBox("Outdir", {}, QStringLiteral("Output directory"));
    c.browseOutputButton = button("Command6", QStringLiteral("..."), QStringLiteral("Browse directory"));
    c.controlFileEdit = textBox("Infile", QStringLiteral("control.txt"), QStringLiteral("Control File"));
    c.krigedFileEdit = textBox("krgfile", QStringLiteral("kriged.txt"), QStringLiteral("Kriged Output File"));
    c.reportFileEdit = textBox("outfile", QStringLiteral("report.txt"), QStringLiteral("Report File"));
    c.parameterFileEdit = textBox("parfile", QStringLiteral("parameter.txt"), QStringLiteral("Parameter File"));
    c.viewOutputButton = button("Command7", QStringLiteral("View Output"));
    c.outputConversionButton = button("Command5", QStringLiteral("Output File Conversion"));

    QGroupBox* output = group(QStringLiteral("Output"));
    auto* grid = new QGridLayout(output);
    addLabelled(grid, 0, 0, QStringLiteral("Output directory"), c.outputDirectoryEdit);
    grid->addWidget(c.browseOutputButton, 0, 2);
    addLabelled(grid, 1, 0, QStringLiteral("Control File"), c.controlFileEdit);
    addLabelled(grid, 2, 0, QStringLiteral("Kriged Output File"), c.krigedFileEdit);
    addLabelled(grid, 3, 0, QStringLiteral("Report File"), c.reportFileEdit);
    addLabelled(grid, 4, 0, QStringLiteral("Parameter File"), c.parameterFileEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.viewOutputButton);
    buttons->addWidget(c.outputConversionButton);
    // Takes up the spare width, which keeps the two buttons at the left.
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 3);
    return output;
}

}  // namespace

// Returns the tab without a parent, so the caller has to place it in a window or delete it.
QWidget* buildFilesTab(MainWindowControls& c) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Files"));
    c.title = textBox("title", QStringLiteral("Kriging analysis"), QStringLiteral("Analysis Title"));
    auto* layout = new QGridLayout(tab);
    addLabelled(layout, 0, 0, QStringLiteral("Analysis Title"), c.title, 2);
    // Covers rows 1 and 2 and columns 0 and 1, beside both groups. The title's box above spans
    // columns 1 and 2, so it reaches over the groups too.
    layout->addLayout(folderAndFileLists(c), 1, 0, 2, 2);
    layout->addWidget(dataGroup(c), 1, 2);
    layout->addWidget(outputGroup(c), 2, 2);
    layout->setColumnStretch(1, 1);
    // Spare width is split 1 to 2 between columns 1 and 2: of 300 extra pixels, about 100 go to
    // the lists and 200 to the groups.
    layout->setColumnStretch(2, 2);
    return tab;
}

}  // namespace kestro::frontend
