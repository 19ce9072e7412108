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
    c.KrigTab = new QTabWidget;
    c.KrigTab->setObjectName(QStringLiteral("KrigTab"));
    c.KrigTab->addTab(buildFilesTab(c), QStringLiteral("Files"));
    c.KrigTab->addTab(buildKrigingTab(c), QStringLiteral("Kriging"));
    c.KrigTab->addTab(buildVariogramTab(c), QStringLiteral("Variogram"));
    c.KrigTab->setCurrentIndex(0);

    c.Run = button("Run", QStringLiteral("Run Kriging Program"), QStringLiteral("Click me to Krige"));
    c.Save_Command = button("Save_Command", QStringLiteral("Save Control File"), QStringLiteral("Save parameters"));
    c.Exit_Command = button("Exit_Command", QStringLiteral("Exit"), QStringLiteral("Exit program"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(c.Run);
    strip->addWidget(c.Save_Command);
    strip->addWidget(c.Exit_Command);
    strip->addStretch();

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(c.KrigTab, 1);
    layout->addLayout(strip);
    setCentralWidget(body);
}

void MainWindow::loadStep() {
    fillDrives(c.driveList);
    c.folderList->setPath(QDir::currentPath());
    c.folderPath->setText(c.folderList->path());
    c.fileList->setPath(c.folderList->path());
    c.Outdir->setText(c.folderList->path());
    c.varmodel->addItems(kModels);
    c.varmodel->setCurrentIndex(kStartModel);
    c.define_par->setEnabled(false);
    c.Weighting->addItems(kWeightings);
    c.Weighting->setCurrentIndex(kStartWeighting);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    m_state.endProgram();
}

}  // namespace kestro::frontend
