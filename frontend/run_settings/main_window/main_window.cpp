#include "frontend/run_settings/main_window/main_window.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/main_window_tabs.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

const QStringList kModels = {
    QStringLiteral("Spherical"), QStringLiteral("Exponential"),       QStringLiteral("Gaussian"),
    QStringLiteral("Linear with sill"), QStringLiteral("Stable"),     QStringLiteral("Generalised Cauchy"),
    QStringLiteral("Matern"),    QStringLiteral("Double spherical"),  QStringLiteral("Double exponential")};
const QStringList kWeightings = {QStringLiteral("Unity"), QStringLiteral("No. of pairs"),
                                 QStringLiteral("1/Std_dev"), QStringLiteral("No_pairs/Std_dev")};
constexpr int kStartModel = 1;
constexpr int kStartWeighting = 1;

void fillDrives(QComboBox* drives) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && drives->findText(volume.rootPath()) < 0)
            drives->addItem(volume.rootPath());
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
    c.tabs = new QTabWidget;
    c.tabs->setObjectName(QStringLiteral("KrigTab"));
    c.tabs->addTab(buildFilesTab(c), QStringLiteral("Files"));
    c.tabs->addTab(buildKrigingTab(c), QStringLiteral("Kriging"));
    c.tabs->addTab(buildVariogramTab(c), QStringLiteral("Variogram"));
    c.tabs->setCurrentIndex(0);

    c.runButton = button("Run", QStringLiteral("Run Kriging Program"), QStringLiteral("Click me to Krige"));
    c.saveButton = button("Save_Command", QStringLiteral("Save Control File"), QStringLiteral("Save parameters"));
    c.exitButton = button("Exit_Command", QStringLiteral("Exit"), QStringLiteral("Exit program"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(c.runButton);
    strip->addWidget(c.saveButton);
    strip->addWidget(c.exitButton);
    strip->addStretch();

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(c.tabs, 1);
    layout->addLayout(strip);
    setCentralWidget(body);
}

void MainWindow::loadStep() {
    fillDrives(c.driveList);
    c.folderList->setPath(QDir::currentPath());
    c.folderPath->setText(c.folderList->path());
    c.fileList->setPath(c.folderList->path());
    c.outputDirectoryEdit->setText(c.folderList->path());
    c.modelList->addItems(kModels);
    c.modelList->setCurrentIndex(kStartModel);
    c.defineParametersOption->setEnabled(false);
    c.weightingList->addItems(kWeightings);
    c.weightingList->setCurrentIndex(kStartWeighting);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    m_state.endProgram();
}

}  // namespace kestro::frontend
