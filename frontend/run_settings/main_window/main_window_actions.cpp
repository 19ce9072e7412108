// The main window's buttons and lists: Save and Run, the file choosers, and
// the buttons that open the other windows.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <filesystem>

#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/gather_settings.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/run_settings/rules/engine_failure.hpp"
#include "frontend/run_settings/rules/output_paths.hpp"
#include "frontend/run_settings/rules/run_files.hpp"
#include "frontend/run_settings/rules/settings_check.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The control file is named without a folder, so the engine looks for it in the folder it starts
// in.
const QString kEngineCommand = QStringLiteral("KestroEngine.exe kestro.ini");

// Reads the bytes as UTF-8, the reverse of toStdString.
QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Wires each button and list to its slot. Called once, from the constructor, after the controls
// exist; a second call would connect everything twice and run each action twice per click.
void MainWindow::connectActions() {
    connect(m_controls.runButton, &QPushButton::clicked, this, &MainWindow::runKriging);
    connect(m_controls.saveButton, &QPushButton::clicked, this, &MainWindow::saveControlFile);
    // Goes through closeEvent, so Exit and the window's own close button end the program in the
    // same way.
    connect(m_controls.exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_controls.browseDataButton, &QPushButton::clicked, this, &MainWindow::browseDataFile);
    connect(m_controls.browseGridButton, &QPushButton::clicked, this, &MainWindow::browseGridFile);
    connect(m_controls.selectDataButton, &QPushButton::clicked, this, &MainWindow::rescanColumns);
    connect(m_controls.browseOutputButton, &QPushButton::clicked, this, &MainWindow::chooseKrigedOutput);
    connect(m_controls.generateBoundaryButton, &QPushButton::clicked, this, &MainWindow::openBoundaryDigitiser);
    // The windows these open are hooked into the program state by name.
    connect(m_controls.fitVariogramButton, &QPushButton::clicked, this,
            [this] { m_state.showWindow(form_name::variogramWorkbench); });
    connect(m_controls.outputConversionButton, &QPushButton::clicked, this,
            [this] { m_state.showWindow(form_name::outputConverter); });
    connect(m_controls.viewOutputButton, &QPushButton::clicked, this, &MainWindow::viewOutput);
    // A file picked by keyboard counts as clicked, as in any list; a click on
    // the file already picked picks it again.
    connect(m_controls.fileList, &QListWidget::itemSelectionChanged, this, &MainWindow::pickDataFile);
    // itemSelectionChanged stays silent when the clicked file is already selected, so the click is
    // connected as well. A click on a new file may run pickDataFile twice, which only sets the
    // same text again.
    connect(m_controls.fileList, &QListWidget::itemClicked, this, &MainWindow::pickDataFile);
    connect(m_controls.fileList, &QListWidget::itemDoubleClicked, this, &MainWindow::pickAndScanDataFile);
    connect(m_controls.driveList, &QComboBox::activated, this, &MainWindow::changeDrive);
    connect(m_controls.folderList, &FolderList::pathChanged, this, &MainWindow::showFolder);
    // Reached when a folder cannot be opened. The list has kept its old folder, so path() names
    // the one still shown.
    connect(m_controls.folderList, &FolderList::unreadable, this, [this](const QString& path) {
        m_state.dialogs().message(this, QStringLiteral("The folder %1 cannot be read; the list stays in %2.")
                                            .arg(path, m_controls.folderList->path()));
    });
}

// Gathers, checks and writes, in that order, and stops at the first step that fails. The return
// value is an error flag: true means stopped, false means the files were written.
bool MainWindow::saveAll() {
    const KrigingSettings settings = gatherSettings(m_controls);
    // The check can put yes/no questions to the user through this callback, so it may open dialogs
    // before it returns.
    const SettingsCheck check = checkSettings(settings, m_state.shared, [this](std::string_view question) {
        return m_state.dialogs().askYesNo(this, fromStd(std::string(question)));
    });
    // An empty message means there is nothing more to tell the user, so the save stops silently.
    if (!check.passed) {
        if (!check.message.empty()) m_state.dialogs().message(this, fromStd(check.message));
        return true;
    }
    // Must come before the write, which takes its target from the current folder.
    if (!m_state.enterProgramFolder(this)) return true;
    if (auto error = writeRunFiles(QDir::currentPath().toStdString(), settings, check.values)) {
        m_state.dialogs().message(this, fromStd(*error));
        return true;
    }
    return false;
}

// The flag can be dropped, because saveAll has already shown any message there was.
void MainWindow::saveControlFile() { saveAll(); }

// Saves the settings, runs the engine to its end and reports how it went, then offers the maps. A
// failed save ends it at once, so the engine never starts on settings that did not pass.
void MainWindow::runKriging() {
    if (saveAll()) return;
    const std::filesystem::path report = reportPath();
    // Taken before the engine starts; comparing with it afterwards tells a report written by this
    // run from an older one.
    const FileStamp reportBefore = fileStamp(report);
    const RunOutcome outcome = m_state.runAndWait(kEngineCommand, ProgramOutput::ErrorsCaptured);
    // Two failures are told apart: an empty outcome means the program never started, while a
    // started run that did not succeed is explained below from its exit code and error output.
    if (!outcome) {
        m_state.dialogs().message(this,
                                  QStringLiteral("The kriging run failed: the kriging program could not be started."));
        return;
    }
    if (!outcome.succeeded()) {
        // The engine's own words when it stopped on an error; the report only
        // when this run wrote it, never one an earlier run left there.
        const std::optional<std::filesystem::path> written =
            writtenSince(report, reportBefore) ? std::optional(report) : std::nullopt;
        m_state.dialogs().message(this, fromStd(engineFailureMessage(outcome.crashed, outcome.exitCode,
                                                                     outcome.errors.toStdString(), written)));
        return;
    }
    // A run that completed with points that failed or had a negative variance says so on standard error.
    if (const std::string summary = engineSummaryMessage(outcome.errors.toStdString(), report); !summary.empty())
        m_state.dialogs().message(this, fromStd(summary));
    // Reached only after a successful run; Cancel leaves the new files in place and just skips the
    // viewer.
    if (!m_state.dialogs().askOkCancel(this, QStringLiteral("View Output Graph ?"))) return;
    m_state.showWindow(form_name::resultMapViewer);
    // The procedures are hooks that may be unset, so each is tested before it is called. The
    // viewer is shown first, then told what to draw.
    if (m_state.procedures.drawResultMaps)
        m_state.procedures.drawResultMaps(m_controls.outputDirectoryEdit->text(), m_controls.krigedFileEdit->text(),
                                          false);
}

// The viewer shown; maps of an earlier run give way to the last run's.
void MainWindow::viewOutput() {
    // Without a viewer window there is nothing to load the maps into.
    if (!m_state.showWindow(form_name::resultMapViewer)) return;
    if (m_state.procedures.showRunOutput) m_state.procedures.showRunOutput(krigedOutputPath());
}

// Joins the engine's working folder and the kriged file name, then removes "." and ".." parts by
// text alone, without touching the disk. A file name that is itself an absolute path replaces the
// folder, as std::filesystem's "/" does.
QString MainWindow::krigedOutputPath() const {
    const std::filesystem::path folder = engineWorkingFolder(m_state.programDirectory().work().toStdString(),
                                                             m_controls.outputDirectoryEdit->text().toStdString());
    return QString::fromStdString(
        (folder / std::filesystem::path(m_controls.krigedFileEdit->text().toStdString())).lexically_normal().string());
}

std::filesystem::path MainWindow::reportPath() const {
    // Where the engine leaves its report: in the output folder, or where it
    // started when that folder is missing.
    return (engineWorkingFolder(m_state.programDirectory().work().toStdString(),
                                m_controls.outputDirectoryEdit->text().toStdString()) /
            std::filesystem::path(m_controls.reportFileEdit->text().toStdString()))
        .lexically_normal();
}

// Asks for a data file, has its columns scanned and then shows its name. Cancelling changes
// nothing.
void MainWindow::browseDataFile() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QStringLiteral("Data File ..."), QString());
    if (!name) return;
    // The name is passed directly because the edit box still holds the old file at this point.
    if (m_state.procedures.scanAndChooseColumns) m_state.procedures.scanAndChooseColumns(*name);
    m_controls.dataFileEdit->setText(*name);
}

// Scans the file already named in the box again; with an empty box it does nothing.
void MainWindow::rescanColumns() {
    if (m_controls.dataFileEdit->text().isEmpty()) return;
    if (m_state.procedures.scanAndChooseColumns)
        m_state.procedures.scanAndChooseColumns(m_controls.dataFileEdit->text());
}

// Puts the chosen name in the box and switches to the grid file option. Cancelling empties the box
// and leaves the options as they were.
void MainWindow::browseGridFile() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QStringLiteral("Grid File ..."), QString());
    m_controls.gridFileEdit->setText(name.value_or(QString()));
    // select also runs the rule when the option is already checked, so the dependent boxes are set
    // either way.
    if (!m_controls.gridFileEdit->text().isEmpty()) select(m_controls.gridFileOption);
}

// Splits the chosen path between two boxes, the name in one and the folder in the other, which
// krigedOutputPath later joins again.
void MainWindow::chooseKrigedOutput() {
    const QString initial = m_controls.krigedFileEdit->text();
    // A cancelled dialog hands back the name it opened with.
    const QString name = m_state.dialogs().saveFileName(this, QStringLiteral(" Save output as .. "), initial)
                             .value_or(initial);
    if (name.isEmpty()) return;
    const std::optional<FolderAndName> parts = splitAtLastSlash(name.toStdString());
    // A name that cannot be split leaves both boxes untouched, so they never hold parts of two
    // different paths.
    if (!parts) return;
    m_controls.krigedFileEdit->setText(fromStd(parts->name));
    m_controls.outputDirectoryEdit->setText(fromStd(parts->folder));
}

// Opens the digitiser only when the column numbers pass their check and a data file is named. The
// columns come first, so if both are wrong only the column message appears.
void MainWindow::openBoundaryDigitiser() {
    const std::optional<std::string_view> columns = dataColumnProblem(
        m_controls.columnCountEdit->text().toStdString(), m_controls.xColumnEdit->text().toStdString(),
        m_controls.yColumnEdit->text().toStdString(), m_controls.dataColumnEdit->text().toStdString());
    Dialogs& dialogs = m_state.dialogs();
    if (columns) {
        dialogs.message(this, fromStd(std::string(*columns)));
    } else if (m_controls.dataFileEdit->text().isEmpty()) {
        dialogs.message(this, QStringLiteral("Error, no Data File is specified yet"));
    } else if (m_state.procedures.digitiseBoundary) {
        m_state.procedures.digitiseBoundary(m_controls.dataFileEdit->text());
    }
}

// Copies the selected file's full path into the data file box, without scanning it.
void MainWindow::pickDataFile() {
    QListWidgetItem* item = m_controls.fileList->currentItem();
    // The selection signal also fires when a selection is cleared, and the current item may then
    // remain without being selected.
    if (item == nullptr || !item->isSelected()) return;
    m_controls.dataFileEdit->setText(
        fromStd(joinFolderAndName(m_controls.folderList->path().toStdString(), item->text().toStdString())));
}

// Picks before scanning, so the scan receives the path just written to the box.
void MainWindow::pickAndScanDataFile() {
    pickDataFile();
    if (m_state.procedures.scanAndChooseColumns)
        m_state.procedures.scanAndChooseColumns(m_controls.dataFileEdit->text());
}

// Moves the folder list to the chosen drive's root. On success the list's pathChanged signal leads
// to showFolder, so nothing else is updated here.
void MainWindow::changeDrive() {
    if (!m_controls.folderList->setPath(m_controls.driveList->currentText())) {
        // Back to the drive of the folder still shown.
        m_controls.driveList->setCurrentIndex(
            m_controls.driveList->findText(QStorageInfo(m_controls.folderList->path()).rootPath()));
    }
}

// Keeps the label and the file list in step with the folder list, which is the one source of the
// current folder.
void MainWindow::showFolder() {
    m_controls.folderPath->setText(m_controls.folderList->path());
    m_controls.fileList->setPath(m_controls.folderList->path());
}

}  // namespace kestro::frontend
