/*
 * Answers what the fitting procedures ask of the rest of the program, passing requests on to the
 * program state or to the workbench window. Text is converted here between std::string and
 * QString, and dialogs open with the workbench window as their parent. The host keeps references
 * to the state and the window and owns neither, so both must outlive it. A file name picked
 * through setPickedFile or the save dialog lands in the same shared field, where the later one
 * replaces the earlier.
 */
#include "frontend/workbench/window/variogram_workbench_host.hpp"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {
namespace {

std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The fit report's extension, added to a name chosen without one.
const QString kReportExtension = QStringLiteral("txt");

}  // namespace

VariogramWorkbenchHost::VariogramWorkbenchHost(frontend::ProgramState& state, VariogramWorkbench& window)
    : m_state(state), m_window(window) {}

void VariogramWorkbenchHost::message(const std::string& text) { m_state.dialogs().message(&m_window, qtext(text)); }

bool VariogramWorkbenchHost::askYesNo(const std::string& text) {
    return m_state.dialogs().askYesNo(&m_window, qtext(text));
}

MainWindowData VariogramWorkbenchHost::mainWindowData() const {
    auto* main = m_state.form<frontend::MainWindow>(frontend::form_name::mainWindow);
    // With no main window the caller gets a default-built result, not an error.
    if (main == nullptr) return {};
    const frontend::MainWindowControls& c = main->controls();
    // The values are matched to MainWindowData by position, so two swapped texts would still
    // compile.
    return {textOf(c.columnCountEdit), textOf(c.xColumnEdit),      textOf(c.yColumnEdit),
            textOf(c.dataColumnEdit),  textOf(c.missingValueEdit), c.lognormal->isChecked()};
}

void VariogramWorkbenchHost::setPickedFile(const std::string& name) { m_state.pickedFile = qtext(name); }

std::filesystem::path VariogramWorkbenchHost::programFolder() const {
    return std::filesystem::path(m_state.programDirectory().work().toStdString());
}

bool VariogramWorkbenchHost::makeProgramFolderCurrent() { return m_state.programDirectory().makeCurrent(); }

bool VariogramWorkbenchHost::runPairstat() {
    // If the folder cannot be made current the command is not started; false therefore covers both
    // failures.
    if (!makeProgramFolderCurrent()) return false;
    return static_cast<bool>(m_state.runAndWait(QString::fromUtf8(kPairstatCommand)));
}

void VariogramWorkbenchHost::transferToMain() { m_window.transferToMainWindow(); }

std::optional<std::string> VariogramWorkbenchHost::reportFileName(const std::string& initialName) {
    const std::optional<QString> chosen =
        m_state.dialogs().saveFileName(&m_window, QStringLiteral("Save As"), qtext(initialName),
                                     QStringLiteral("*.txt"));
    if (!chosen) return std::nullopt;
    // Stored as chosen, before an extension is added: picking "fit1" stores "fit1" but returns
    // "fit1.txt", while "fit1.dat" is returned unchanged. Cancelling leaves the stored name alone.
    m_state.pickedFile = *chosen;
    QString name = *chosen;
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + kReportExtension;
    return name.toStdString();
}

}  // namespace kestro::workbench
