/*
 * Creates the main window, gives it its start values and ends the program when it closes. The
 * constructor builds the controls, loads them and only then connects rules and actions, since
 * loading and connecting both use pointers that building fills in. Because loading runs
 * unconnected, it must itself set whatever a connected slot would otherwise have updated.
 */
#include "frontend/run_settings/main_window/main_window.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/main_window_tabs.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The order matters: defineParametersRule uses position + 1 as the model code. "Stable" at
// position 4 gives 5, the first code with a shape parameter, and "Double spherical" at 7 gives 8,
// the first with a second structure. Moving an entry means changing those limits too.
const QStringList kModels = {
    QStringLiteral("Spherical"), QStringLiteral("Exponential"),       QStringLiteral("Gaussian"),
    QStringLiteral("Linear with sill"), QStringLiteral("Stable"),     QStringLiteral("Generalised Cauchy"),
    QStringLiteral("Matern"),    QStringLiteral("Double spherical"),  QStringLiteral("Double exponential")};
// gatherSettings stores the position in this list, so reordering it changes the meaning of the
// saved number.
const QStringList kWeightings = {QStringLiteral("Unity"), QStringLiteral("No. of pairs"),
                                 QStringLiteral("1/Std_dev"), QStringLiteral("No_pairs/Std_dev")};
// Positions from 0, not model codes: 1 is "Exponential", whose code is 2.
constexpr int kStartModel = 1;
// Position 1 is "No. of pairs".
constexpr int kStartWeighting = 1;

// Lists the root of each mounted volume that is ready, once each, and selects the one holding the
// current folder.
void fillDrives(QComboBox* drives) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && drives->findText(volume.rootPath()) < 0)
            drives->addItem(volume.rootPath());
    // The current volume is added if the loop left it out, so the search below always finds an
    // entry.
    const QString current = QStorageInfo(QDir::currentPath()).rootPath();
    if (drives->findText(current) < 0) drives->addItem(current);
    drives->setCurrentIndex(drives->findText(current));
}

}  // namespace

MainWindow::MainWindow(ProgramState& state) : m_state(state) {
    setObjectName(form_name::mainWindow);
    setWindowTitle(QStringLiteral("Kestro"));
    buildWindow();
    loadStep();
    connectRules();
    connectActions();
}

void MainWindow::buildWindow() {
    m_controls.tabs = new QTabWidget;
    m_controls.tabs->setObjectName(QStringLiteral("KrigTab"));
    m_controls.tabs->addTab(buildFilesTab(m_controls), QStringLiteral("Files"));
    m_controls.tabs->addTab(buildKrigingTab(m_controls), QStringLiteral("Kriging"));
    m_controls.tabs->addTab(buildVariogramTab(m_controls), QStringLiteral("Variogram"));
    m_controls.tabs->setCurrentIndex(0);
    // Named for what its tabs hold, not (as Qt would) like the tab shown.
    m_controls.tabs->tabBar()->setAccessibleName(QStringLiteral("Settings tabs"));

    m_controls.runButton = button("Run", QStringLiteral("Run Kriging Program"), QStringLiteral("Click me to Krige"));
    m_controls.saveButton =
        button("Save_Command", QStringLiteral("Save Control File"), QStringLiteral("Save parameters"));
    m_controls.exitButton = button("Exit_Command", QStringLiteral("Exit"), QStringLiteral("Exit program"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(m_controls.runButton);
    strip->addWidget(m_controls.saveButton);
    strip->addWidget(m_controls.exitButton);
    strip->addStretch();

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(m_controls.tabs, 1);
    layout->addLayout(strip);
    setCentralWidget(body);
}

// Starts the folder, file and output boxes at the current folder and fills the lists.
void MainWindow::loadStep() {
    fillDrives(m_controls.driveList);
    m_controls.folderList->setPath(QDir::currentPath());
    // showFolder is not connected yet, so the label and the file list are updated here by hand.
    m_controls.folderPath->setText(m_controls.folderList->path());
    m_controls.fileList->setPath(m_controls.folderList->path());
    m_controls.outputDirectoryEdit->setText(m_controls.folderList->path());
    m_controls.modelList->addItems(kModels);
    m_controls.modelList->setCurrentIndex(kStartModel);
    // Stays disabled until the global variogram option is chosen.
    m_controls.defineParametersOption->setEnabled(false);
    m_controls.weightingList->addItems(kWeightings);
    m_controls.weightingList->setCurrentIndex(kStartWeighting);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is accepted without a question, unsaved settings or not, before the program is
    // told to end.
    event->accept();
    m_state.endProgram();
}

}  // namespace kestro::frontend
