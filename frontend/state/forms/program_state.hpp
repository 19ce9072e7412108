#pragma once
// The forms program's state: what its forms and modules share. One object,
// owned by the program and handed to every window; no global variables.
#include <functional>
#include <map>
#include <memory>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "frontend/common/services/dialogs.hpp"
#include "frontend/common/services/program_directory.hpp"
#include "frontend/common/services/run_and_wait.hpp"
#include "frontend/state/forms/form_procedures.hpp"
#include "frontend/state/shared/shared_values.hpp"

namespace kestro::frontend {

// Names of the forms, as each window's default instance is registered.
namespace form_name {
inline constexpr const char* splash = "About";
inline constexpr const char* mainWindow = "kriging_form";
inline constexpr const char* variogramWorkbench = "FitVar";
inline constexpr const char* resultMapViewer = "View";
inline constexpr const char* outputConverter = "output_convert";
}  // namespace form_name

class ProgramState {
public:
    using WindowFactory = std::function<QWidget*(ProgramState&)>;

    ProgramState(Dialogs& dialogs, ProgramDirectory directory);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    SharedValues shared;
    // The name a file dialog returned last.
    QString pickedFile;
    // Procedures that one window offers the others; empty until hooked in.
    FormProcedures procedures;
    // Opens a document or web address; a test replaces it.
    std::function<void(const QString&)> openWithShell;
    // Ends the program at once; a test replaces it.
    std::function<void()> endProgram;

    Dialogs& dialogs() { return m_dialogs; }
    const ProgramDirectory& programDirectory() const { return m_directory; }
    // Makes the program folder current, where the exchange files are written
    // and our programs run; when it cannot, says so over `parent` and gives false.
    bool enterProgramFolder(QWidget* parent);
    // The maker's web page, shown on the splash.
    QString webAddress() const;

    // Starts a program of ours (or any other) and waits, see runAndWait.
    RunOutcome runAndWait(const QString& commandLine, ProgramOutput output = ProgramOutput::Forwarded);
    // Starts the program at `program` as it stands and waits, see runAndWait.
    RunOutcome runAndWait(const QString& program, const QStringList& arguments);

    // Windows: each form has one default instance, created by its factory on
    // first use. A window with Qt::WA_DeleteOnClose is forgotten when it
    // closes, so the next use creates it afresh.
    void registerWindow(const QString& name, WindowFactory factory);
    bool isRegistered(const QString& name) const;
    // The default instance, created when needed; null when no window of that
    // name is registered.
    QWidget* window(const QString& name);
    template <class Form>
    Form* form(const QString& name) {
        return qobject_cast<Form*>(window(name));
    }
    // The default instance when it exists, without creating it.
    QWidget* existingWindow(const QString& name) const;
    // Shows the default instance modeless (created when needed) and raises
    // it; false when no such window is registered.
    bool showWindow(const QString& name);
    // Destroys the default instance without its closing steps.
    void unloadWindow(const QString& name);

private:
    Dialogs& m_dialogs;
    ProgramDirectory m_directory;
    std::map<QString, WindowFactory> m_factories;
    std::map<QString, QPointer<QWidget>> m_windows;
};

}  // namespace kestro::frontend
