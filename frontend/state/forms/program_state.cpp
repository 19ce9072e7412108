/*
 * Keeps at most one live default window per registered name and passes calls for dialogs, programs
 * and the program folder on to the shared services. A name must be registered before window() or
 * showWindow() can create anything. The window map holds guarded pointers, so a widget destroyed
 * elsewhere reads as null and the next request runs its factory again.
 */
#include "frontend/state/forms/program_state.hpp"

#include <QCoreApplication>

#include "frontend/common/services/open_with_shell.hpp"

#ifndef KESTRO_WEB_ADDRESS
#define KESTRO_WEB_ADDRESS "https://www.example.org/kestro"
#endif

namespace kestro::frontend {

ProgramState::ProgramState(Dialogs& dialogs, ProgramDirectory directory)
    : openWithShell(frontend::openWithShell),
      endProgram([] { QCoreApplication::exit(0); }),
      m_dialogs(dialogs),
      m_directory(std::move(directory)) {}

bool ProgramState::enterProgramFolder(QWidget* parent) {
    if (m_directory.makeCurrent()) return true;
    m_dialogs.message(parent, QStringLiteral("Cannot change to the program folder %1; check that it exists.")
                                  .arg(m_directory.work()));
    return false;
}

// A window destroyed earlier left a null entry, and deleting null does nothing.
ProgramState::~ProgramState() {
    // Windows go without their closing steps, as when the program ends.
    for (auto& [name, window] : m_windows) delete window.data();
}

QString ProgramState::webAddress() const { return QStringLiteral(KESTRO_WEB_ADDRESS); }

RunOutcome ProgramState::runAndWait(const QString& commandLine, ProgramOutput output) {
    // The namespace is spelled out because the member's own name hides the free function.
    return frontend::runAndWait(commandLine, m_dialogs, m_directory, output);
}

RunOutcome ProgramState::runAndWait(const QString& program, const QStringList& arguments) {
    return frontend::runAndWait(program, arguments, m_dialogs);
}

void ProgramState::registerWindow(const QString& name, WindowFactory factory) {
    m_factories[name] = std::move(factory);
}

bool ProgramState::isRegistered(const QString& name) const { return m_factories.count(name) != 0; }

QWidget* ProgramState::existingWindow(const QString& name) const {
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? nullptr : found->second.data();
}

QWidget* ProgramState::window(const QString& name) {
    if (QWidget* existing = existingWindow(name)) return existing;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end()) return nullptr;
    QWidget* created = factory->second(*this);
    // Stored only once the factory has returned, so a factory must not ask for its own window by
    // name: it would be run again.
    m_windows[name] = created;
    return created;
}

bool ProgramState::showWindow(const QString& name) {
    QWidget* shown = window(name);
    if (shown == nullptr) return false;
    shown->show();
    shown->raise();
    shown->activateWindow();
    return true;
}

void ProgramState::unloadWindow(const QString& name) {
    const auto found = m_windows.find(name);
    if (found == m_windows.end()) return;
    QWidget* unloaded = found->second.data();
    // The entry goes first, so the name is free at once although deleteLater() destroys the widget
    // only when control is back in the event loop. hide() sends no close event, which is how the
    // closing steps are passed over.
    m_windows.erase(found);
    if (unloaded == nullptr) return;
    unloaded->hide();
    unloaded->deleteLater();
}

}  // namespace kestro::frontend
