// The main window's buttons and lists: Save and Run, the file choosers, and
// the buttons that open the other windows.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <filesystem>

#include "forms/program_state.hpp"
#include "rules/engine_failure.hpp"
#include "rules/output_paths.hpp"
#include "rules/run_files.hpp"
#include "rules/settings_check.hpp"
#include "main_window/folder_lists.hpp"
#include "main_window/gather_settings.hpp"
#include "main_window/main_window.hpp"
#include "main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

const QString kEngineCommand = QStringLiteral("KestroEngine.exe kestro.ini");

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void MainWindow::connectActions() {
    connect(c.Run, &QPushButton::clicked, this, &MainWindow::Run_Click);
    connect(c.Save_Command, &QPushButton::clicked, this, &MainWindow::Save_Command_Click);
    connect(c.Exit_Command, &QPushButton::clicked, this, &QWidget::close);
    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::Command1_Click);
    connect(c.Command2, &QPushButton::clicked, this, &MainWindow::Command2_Click);
    connect(c.Command4, &QPushButton::clicked, this, &MainWindow::Command4_Click);
    connect(c.Command6, &QPushButton::clicked, this, &MainWindow::Command6_Click);
    connect(c.gen_bound, &QPushButton::clicked, this, &MainWindow::gen_bound_Click);
    // The windows these open are hooked into the program state by name.
    connect(c.Command3, &QPushButton::clicked, this, [this] { m_state.showWindow(form_name::variogramWorkbench); });
    connect(c.Command5, &QPushButton::clicked, this, [this] { m_state.showWindow(form_name::outputConverter); });
    connect(c.Command7, &QPushButton::clicked, this, [this] { m_state.showWindow(form_name::resultMapViewer); });
    // A file picked by keyboard counts as clicked, as in any list; a click on
    // the file already picked picks it again.
    connect(c.File1, &QListWidget::itemSelectionChanged, this, &MainWindow::File1_Click);
    connect(c.File1, &QListWidget::itemClicked, this, &MainWindow::File1_Click);
    connect(c.File1, &QListWidget::itemDoubleClicked, this, &MainWindow::File1_DblClick);
    connect(c.Drive1, &QComboBox::activated, this, &MainWindow::Drive1_Change);
    connect(c.Dir1, &FolderList::pathChanged, this, &MainWindow::Dir1_Change);
    connect(c.Dir1, &FolderList::unreadable, this, [this](const QString& path) {
        m_state.dialogs().message(this, QStringLiteral("The folder %1 cannot be read; the list stays in %2.")
                                            .arg(path, c.Dir1->path()));
    });
}

bool MainWindow::saveall() {
    const KrigingSettings settings = gatherSettings(c);
    const SettingsCheck check = checkSettings(settings, m_state.shared, [this](std::string_view question) {
        return m_state.dialogs().askYesNo(this, fromStd(std::string(question)));
    });
    if (!check.passed) {
        if (!check.message.empty()) m_state.dialogs().message(this, fromStd(check.message));
        return true;
    }
    if (!m_state.enterProgramFolder(this)) return true;
    if (auto error = writeRunFiles(QDir::currentPath().toStdString(), settings, check.values)) {
        m_state.dialogs().message(this, fromStd(*error));
        return true;
    }
    return false;
}

void MainWindow::Save_Command_Click() { saveall(); }

void MainWindow::Run_Click() {
    if (saveall()) return;
    const std::filesystem::path report = reportPath();
    const FileStamp reportBefore = fileStamp(report);
    const RunOutcome outcome = m_state.runAndWait(kEngineCommand, ProgramOutput::ErrorsCaptured);
    if (!outcome) {
        reportRunFailure(QStringLiteral("The kriging run failed: the kriging program could not be started."),
                         std::nullopt);
        return;
    }
    if (!outcome.succeeded()) {
        // The engine's own words when it stopped on an error; the report only
        // when this run wrote it, never one an earlier run left there.
        const std::string reason = engineStopReason(outcome.errors.toStdString());
        const std::optional<std::filesystem::path> written =
            writtenSince(report, reportBefore) ? std::optional(report) : std::nullopt;
        if (!reason.empty())
            reportRunFailure(QStringLiteral("The kriging run failed:\n") + fromStd(reason) + QLatin1Char('\n'),
                             written);
        else
            reportRunFailure(QStringLiteral("The kriging run failed: %1. ")
                                 .arg(outcome.crashed ? QStringLiteral("the kriging program crashed")
                                                      : QStringLiteral("the kriging program ended with exit code %1")
                                                            .arg(outcome.exitCode)),
                             written);
        return;
    }
    if (!m_state.dialogs().askOkCancel(this, QStringLiteral("View Output Graph ?"))) return;
    m_state.showWindow(form_name::resultMapViewer);
    if (m_state.procedures.draw_result_maps)
        m_state.procedures.draw_result_maps(c.Outdir->text(), c.krgfile->text(), false);
}

std::filesystem::path MainWindow::reportPath() const {
    // Where the engine leaves its report: in the output folder, or where it
    // started when that folder is missing.
    return (engineWorkingFolder(m_state.programDirectory().work().toStdString(), c.Outdir->text().toStdString()) /
            std::filesystem::path(c.outfile->text().toStdString()))
        .lexically_normal();
}

void MainWindow::reportRunFailure(QString text, const std::optional<std::filesystem::path>& report) {
    if (report) text += QStringLiteral("Its report is %1.").arg(fromStd(report->string()));
    m_state.dialogs().message(this, text.trimmed());
}

void MainWindow::Command1_Click() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QStringLiteral("Data File ..."), QString());
    if (!name) return;
    if (m_state.procedures.scan_data_file) m_state.procedures.scan_data_file(*name);
    c.DatFile->setText(*name);
}

void MainWindow::Command4_Click() {
    if (c.DatFile->text().isEmpty()) return;
    if (m_state.procedures.scan_data_file) m_state.procedures.scan_data_file(c.DatFile->text());
}

void MainWindow::Command2_Click() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QStringLiteral("Grid File ..."), QString());
    c.gridfile->setText(name.value_or(QString()));
    if (!c.gridfile->text().isEmpty()) select(c.intergrid);
}

void MainWindow::Command6_Click() {
    const QString initial = c.krgfile->text();
    // A cancelled dialog hands back the name it opened with.
    const QString name = m_state.dialogs().saveFileName(this, QStringLiteral(" Save output as .. "), initial)
                             .value_or(initial);
    if (name.isEmpty()) return;
    const std::optional<FolderAndName> parts = splitAtLastSlash(name.toStdString());
    if (!parts) return;
    c.krgfile->setText(fromStd(parts->name));
    c.Outdir->setText(fromStd(parts->folder));
}

void MainWindow::gen_bound_Click() {
    const std::optional<std::string_view> columns =
        dataColumnProblem(c.numcol->text().toStdString(), c.colx->text().toStdString(),
                          c.coly->text().toStdString(), c.colz->text().toStdString());
    Dialogs& dialogs = m_state.dialogs();
    if (columns) {
        dialogs.message(this, fromStd(std::string(*columns)));
    } else if (c.DatFile->text().isEmpty()) {
        dialogs.message(this, QStringLiteral("Error, no Data File is specified yet"));
    } else if (m_state.procedures.digitise_boundary) {
        m_state.procedures.digitise_boundary(c.DatFile->text());
    }
}

void MainWindow::File1_Click() {
    QListWidgetItem* item = c.File1->currentItem();
    if (item == nullptr || !item->isSelected()) return;
    c.DatFile->setText(fromStd(joinFolderAndName(c.Dir1->path().toStdString(), item->text().toStdString())));
}

void MainWindow::File1_DblClick() {
    File1_Click();
    if (m_state.procedures.scan_data_file) m_state.procedures.scan_data_file(c.DatFile->text());
}

void MainWindow::Drive1_Change() {
    if (!c.Dir1->setPath(c.Drive1->currentText())) {
        // Back to the drive of the folder still shown.
        c.Drive1->setCurrentIndex(c.Drive1->findText(QStorageInfo(c.Dir1->path()).rootPath()));
    }
}

void MainWindow::Dir1_Change() {
    c.Dir1Path->setText(c.Dir1->path());
    c.File1->setPath(c.Dir1->path());
}

}  // namespace kestro::frontend
