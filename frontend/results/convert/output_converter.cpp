// The converter window's actions: load, browse, and the two conversions.
#include "frontend/results/convert/output_converter.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "frontend/results/output/congrd_file.hpp"
#include "frontend/results/output/text_export.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/rules/output_paths.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// Turns a kriged output file into text or grid files, from what the window's boxes hold at the
// moment of the click. The text conversion runs inside the program; the grid conversion writes a
// congrd file into the work folder, then starts the outside converter and waits for it. Helpers
// report an error as an optional string, where no value means success. Either action reaches
// finished() only when each of its steps has succeeded; otherwise it returns early.
QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Called once, at the end of the constructor. Without a main window the boxes keep the defaults
// that buildWindow gave them.
void OutputConverter::takeMainWindowFiles() {
    auto* main = qobject_cast<MainWindow*>(m_state.existingWindow(form_name::mainWindow));
    if (main == nullptr) return;
    m_controls.outputDirectoryEdit->setText(main->controls().outputDirectoryEdit->text());
    m_controls.krigedFileEdit->setText(main->controls().krigedFileEdit->text());
}

void OutputConverter::browseKrigedFile() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QStringLiteral(" Kestro output file .. "),
                                                                       m_controls.krigedFileEdit->text());
    // A cancelled dialog gives no value; neither that nor an empty name changes the boxes or
    // pickedFile.
    if (!name || name->isEmpty()) return;
    // Kept in the shared state before the split, so it is remembered even if the path has no slash
    // to split at.
    m_state.pickedFile = *name;
    const std::optional<FolderAndName> parts = splitAtLastSlash(m_state.pickedFile.toStdString());
    if (!parts) return;
    // Both boxes change together, so folder and name belong to the same picked file.
    m_controls.outputDirectoryEdit->setText(fromStd(parts->folder));
    m_controls.krigedFileEdit->setText(fromStd(parts->name));
}

TextExportOptions OutputConverter::textOptions() const {
    TextExportOptions options;
    // Comma is what remains when neither Tab nor Space is checked.
    options.fieldEnd = m_controls.tabSeparatorOption->isChecked()     ? FieldEnd::Tab
                       : m_controls.spaceSeparatorOption->isChecked() ? FieldEnd::Space
                                                             : FieldEnd::Comma;
    options.header = m_controls.includeHeaderBox->isChecked();
    options.rowNumber = m_controls.includeRowNumberBox->isChecked();
    options.missingValues = m_controls.includeMissingValuesBox->isChecked();
    return options;
}

GridConversion OutputConverter::gridConversion() const {
    // The names go in as typed, not made absolute as in convertToText. Any choice but Surfer means
    // ArcAscii.
    return {m_controls.outputDirectoryEdit->text().toStdString(), m_controls.krigedFileEdit->text().toStdString(),
            m_controls.krigedGridFileEdit->text().toStdString(), m_controls.errorGridFileEdit->text().toStdString(),
            m_controls.surferFormatOption->isChecked() ? GridFormat::Surfer : GridFormat::ArcAscii};
}

void OutputConverter::convertToText() {
    // A name of blanks only counts as empty; an empty one would resolve to the output directory
    // itself instead of a file in it.
    if (m_controls.convertedFileEdit->text().trimmed().isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Enter a name for the converted file."));
        return;
    }
    // Both names are taken in the output directory unless they carry a folder.
    const QDir outputFolder(QDir::current().absoluteFilePath(m_controls.outputDirectoryEdit->text()));
    // With the current folder /work, directory "out" and name "kriged.txt" give
    // /work/out/kriged.txt, while "/tmp/a.txt" stays as it is.
    const std::string input = outputFolder.absoluteFilePath(m_controls.krigedFileEdit->text()).toStdString();
    const std::string output = outputFolder.absoluteFilePath(m_controls.convertedFileEdit->text()).toStdString();
    // Override cursors are stacked, so this needs exactly one restore; it comes before the error
    // test, so that both outcomes show their message with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::string> error = convertKrigedFile(input, output, textOptions());
    QApplication::restoreOverrideCursor();
    if (error) {
        m_state.dialogs().message(this, fromStd(*error));
        return;
    }
    finished();
}

void OutputConverter::convertToGrid() {
    const ProgramDirectory& programs = m_state.programDirectory();
    const QString converter = programs.inProgramsFolder(QLatin1String(kGridConverterProgram));
    // Kestro does not ship the converter: without it nothing is written, so no
    // "congrd.kpx" waits for a program that is not there.
    if (!QFileInfo(converter).isFile()) {
        m_state.dialogs().message(
            this, QStringLiteral("The grid converter program \"%1\" is not installed in the program folder %2: "
                                 "install it there to convert to grid files.")
                      .arg(QLatin1String(kGridConverterProgram), QDir::toNativeSeparators(programs.programs())));
        return;
    }
    // Comes after the check for the converter and before any writing, so a refusal here leaves no
    // congrd file behind.
    if (!m_state.enterProgramFolder(this)) return;
    // Must be complete before the converter is started below.
    if (const std::optional<std::string> error = writeCongrdFile(programs.work().toStdString(), gridConversion())) {
        m_state.dialogs().message(this, fromStd(*error));
        return;
    }
    const RunOutcome outcome = m_state.runAndWait(converter, {});
    if (!outcome) return;  // runAndWait has said why
    // The converter did run but crashed or returned a failure code. Its files are left in place,
    // so the message warns that they may be incomplete.
    if (!outcome.succeeded()) {
        m_state.dialogs().message(
            this, QStringLiteral("The grid converter %1 %2; its grid files may be missing or incomplete.")
                      .arg(converter, outcome.crashed ? QStringLiteral("crashed")
                                                      : QStringLiteral("ended with exit code %1").arg(outcome.exitCode)));
        return;
    }
    finished();
}

// The common end of both conversions, reached only after success.
void OutputConverter::finished() {
    QApplication::beep();
    m_state.dialogs().message(this, QStringLiteral("Finished Converting"));
}

}  // namespace kestro::frontend
