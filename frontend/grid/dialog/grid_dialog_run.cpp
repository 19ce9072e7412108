// The grid dialog's GO: the request checked, "gengrid" written in the
// program folder, gridfence run and waited for, "gengrid" deleted, and the
// grid handed to the main window only when gridfence wrote it.
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "frontend/boundary/data/boundary_file.hpp"
#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/program_end.hpp"
#include "frontend/grid/dialog/grid_dialog.hpp"
#include "frontend/grid/request/grid_request.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

const QString kGridfenceCommand = QStringLiteral("gridfence.exe");

// When a file was last written, to tell whether a program wrote it since.
std::optional<std::filesystem::file_time_type> writtenAt(const std::filesystem::path& path) {
    // The error_code overload reports a missing file without throwing, so a grid that does not
    // exist yet gives no time instead of ending the run.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// Keeps the busy pointer up while it lives.
class BusyPointer {
public:
    // Qt keeps override cursors on a stack, so each set here needs exactly one restore in the
    // destructor, on every way out of the block.
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and take away a cursor it never set.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

void GridDialog::showState(std::string_view text) {
    statusLabel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // setText only schedules a paint; repaint draws the text at once, before the wait for
    // gridfence begins.
    statusLabel->repaint();
}

void GridDialog::generateGrid() {
    // The user confirms the grid file at every run; cancelling runs nothing.
    const QString preset = gridFileEdit->text().isEmpty() ? QStringLiteral("grid") : gridFileEdit->text();
    // An empty field offers "grid"; otherwise the name from the last run or from the browse button
    // is offered again.
    const std::optional<QString> chosen =
        m_state.dialogs().saveFileName(this, QStringLiteral("Save Grid File as ..."), preset, QStringLiteral("*.txt"));
    if (!chosen) return;
    // A name without an extension gains ".txt", so "square grid" becomes "square grid.txt" while
    // "G.txt" stays as it is.
    gridFileEdit->setText(QString::fromStdString(withDefaultExtension(chosen->toStdString(), "txt")));
    repaint();

    // Read only after the chooser has filled the field, so that the check, the request and the
    // main window all work from the same three texts.
    const QString spacing = spacingEdit->text();
    const QString gridFile = gridFileEdit->text();
    const QString boundaryFile = boundaryFileEdit->text();
    // The check follows the chooser, so a refused request still leaves the newly chosen grid name
    // in its field.
    if (const auto error =
            gridRequestError({spacing.toStdString(), gridFile.toStdString(), boundaryFile.toStdString()})) {
        m_state.dialogs().message(this, QString::fromStdString(*error));
        return;
    }
    if (runGridfence(spacing, gridFile, boundaryFile)) handOver(spacing, gridFile);
}

bool GridDialog::runGridfence(const QString& spacing, const QString& gridFile, const QString& boundaryFile) {
    // This has to come first: both paths below are built from the current folder.
    if (!m_state.enterProgramFolder(this)) return false;
    const std::filesystem::path request = QDir::current().filePath(QString::fromUtf8(kGridRequestFileName.data()))
                                              .toStdString();
    // An absolute name stays as it is; a relative one is taken from the current folder, so that
    // the time is read from one fixed path before and after the run.
    const std::filesystem::path grid = QDir::current().absoluteFilePath(gridFile).toStdString();
    RunOutcome outcome;
    std::optional<std::filesystem::file_time_type> before;
    {
        // The block ends the busy pointer before the outcome of the run is judged and shown.
        const BusyPointer busy;
        showState(grid_text::generating);
        if (const auto error = writeLineFile(
                request, gridRequestLines({spacing.toStdString(), gridFile.toStdString(), boundaryFile.toStdString()}))) {
            showState({});
            m_state.dialogs().message(this, QString::fromStdString(*error));
            return false;
        }
        // Taken just before the start, so that a grid left by an earlier run can be told from one
        // this run writes.
        before = writtenAt(grid);
        outcome = m_state.runAndWait(kGridfenceCommand, ProgramOutput::Captured);
        std::error_code ignored;
        // A failed delete is ignored, since it says nothing about whether the grid was written.
        std::filesystem::remove(request, ignored);
    }
    progressBar->setValue(0);
    const auto after = writtenAt(grid);
    // A file that was not there before counts as written; one that was there counts only if its
    // time changed. A grid from an earlier run that gridfence never touched therefore does not
    // count.
    const bool written = after && (!before || *after != *before);
    // Both are needed: a run can write the file and still end with exit code 3, or end with 0 and
    // write nothing.
    if (outcome.succeeded() && written) {
        showState(grid_text::generated);
        return true;
    }
    showState(grid_text::notGenerated);
    // One that could not start has already said why.
    if (outcome) {
        m_state.dialogs().message(
            this, QString::fromStdString(gridFailureMessage(gridFile.toStdString(),
                                                            programEndText(outcome.crashed, outcome.exitCode),
                                                            outcome.output.toStdString())));
    }
    return false;
}

void GridDialog::handOver(const QString& spacing, const QString& gridFile) {
    // Without a main window form there is nothing to fill, and the grid file stays on disk.
    auto* main = m_state.form<MainWindow>(form_name::mainWindow);
    if (main == nullptr) return;
    MainWindowControls& c = main->controls();
    // The order matters to whatever listens to these fields: the spacing first, then the option,
    // whose rule disables the spacing field and enables the grid file field, and the grid file
    // name last.
    c.spacingEdit->setText(spacing);
    main->select(c.gridFileOption);
    c.gridFileEdit->setText(gridFile);
}

}  // namespace kestro::frontend
