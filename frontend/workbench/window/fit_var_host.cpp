/*
 * Carries the host interface over to Qt and the program's shared state. Dialogs open with the
 * workbench window as parent, and texts change between UTF-8 strings and QString at this border.
 * The main window is looked up anew at each request, and the name picked in a dialog is stored in
 * the state for the other windows.
 */
#include "window/fit_var_host.hpp"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include "forms/program_state.hpp"
#include "exchange/exchange_files.hpp"
#include "main_window/kriging_form.hpp"
#include "window/fit_var.hpp"

namespace kestro::workbench {
namespace {

std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The fit report's extension, added to a name chosen without one.
const QString kReportExtension = QStringLiteral("txt");

}  // namespace

FitVarHost::FitVarHost(frontend::ProgramState& state, FitVar& window) : m_state(state), m_window(window) {}

void FitVarHost::message(const std::string& text) { m_state.dialogs().message(&m_window, qtext(text)); }

bool FitVarHost::askYesNo(const std::string& text) { return m_state.dialogs().askYesNo(&m_window, qtext(text)); }

// Without a main window the result has empty texts and lognormal off. Otherwise the values are
// matched by position, so their order here must follow the members of MainWindowData.
MainWindowData FitVarHost::mainWindowData() const {
    auto* main = m_state.form<frontend::kriging_form>(frontend::form_name::kriging_form);
    if (main == nullptr) return {};
    const frontend::MainWindowControls& c = main->controls();
    return {textOf(c.numcol), textOf(c.colx), textOf(c.coly), textOf(c.colz), textOf(c.valmis),
            c.lognormal->isChecked()};
}

void FitVarHost::setPickedFile(const std::string& name) { m_state.picked_file = qtext(name); }

std::filesystem::path FitVarHost::programFolder() const {
    return std::filesystem::path(m_state.programDirectory().work().toStdString());
}

bool FitVarHost::makeProgramFolderCurrent() { return m_state.programDirectory().makeCurrent(); }

// The folder is made current here too, so that pairstat starts there whatever the caller did
// before; if that fails, nothing is started.
bool FitVarHost::runPairstat() {
    if (!makeProgramFolderCurrent()) return false;
    return static_cast<bool>(m_state.runAndWait(QString::fromUtf8(kPairstatCommand)));
}

void FitVarHost::transferToMain() { m_window.transfer_to_main(); }

// Cancelling leaves the stored picked name as it was. Otherwise the name is stored as chosen,
// before the extension is added: "report" is stored as "report" but returned as "report.txt".
std::optional<std::string> FitVarHost::reportFileName(const std::string& initialName) {
    const std::optional<QString> chosen =
        m_state.dialogs().saveFileName(&m_window, QStringLiteral("Save As"), qtext(initialName),
                                     QStringLiteral("*.txt"));
    if (!chosen) return std::nullopt;
    m_state.picked_file = *chosen;
    QString name = *chosen;
    // The suffix is whatever follows the last dot, so "run.1" counts as having one and stays
    // unchanged.
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + kReportExtension;
    return name.toStdString();
}

}  // namespace kestro::workbench
