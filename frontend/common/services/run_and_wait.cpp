/*
 * Starts a program and holds the caller in a nested event loop until it ends, so timers and
 * repaints go on while an application-wide filter drops input. The command-line form only splits
 * the line and resolves the program, then hands over to the form that takes a path and arguments.
 * That one reports a failed start through the dialogs and otherwise gathers the exit state and any
 * captured output.
 */
#include "frontend/common/services/run_and_wait.hpp"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QEvent>

#include "frontend/common/services/dialogs.hpp"
#include "frontend/common/services/program_directory.hpp"

namespace kestro::frontend {

namespace {

// While another program runs, our windows repaint and their timers tick,
// but every keystroke and click is dropped, not saved up for later.
class InputRefusal : public QObject {
public:
    // Override cursors form a stack, so this push needs the destructor's pop; the object's
    // lifetime bounds both the cursor and the filter.
    InputRefusal() {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputRefusal() override {
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        // Dropped too, so that no window closes under a caller still waiting in the nested loop.
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

RunOutcome runAndWait(const QString& commandLine, Dialogs& dialogs, const ProgramDirectory& programs,
                      ProgramOutput output) {
    QStringList words = QProcess::splitCommand(commandLine);
    // A blank line gives an empty program name, which the other form reports as a failed start.
    // Taking the first word off leaves just the arguments.
    const QString program = words.isEmpty() ? QString() : programs.resolveProgram(words.takeFirst());
    return runAndWait(program, words, dialogs, output);
}

RunOutcome runAndWait(const QString& program, const QStringList& arguments, Dialogs& dialogs, ProgramOutput output) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    switch (output) {
    case ProgramOutput::Forwarded: process.setProcessChannelMode(QProcess::ForwardedChannels); break;
    case ProgramOutput::Captured: process.setProcessChannelMode(QProcess::MergedChannels); break;
    case ProgramOutput::ErrorsCaptured: process.setProcessChannelMode(QProcess::ForwardedOutputChannel); break;
    }

    QEventLoop waiting;
    QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &waiting, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) waiting.quit();
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        const QString reason = program.isEmpty()
                                   ? QStringLiteral("No program was named to start.")
                                   : QStringLiteral("%1: %2").arg(program, process.errorString());
        dialogs.message(QApplication::activeWindow(), reason);
        return {};
    }
    // A short program may have ended during the wait above. Its finished signal would then be
    // spent, and a loop entered now would never quit.
    if (process.state() != QProcess::NotRunning) {
        const InputRefusal refusal;
        waiting.exec();
    }
    RunOutcome outcome;
    outcome.started = true;
    // After a crash the exit code is not meaningful, so this flag has to be looked at first.
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    // Merged channels put standard error into the same stream, so this one read returns both.
    if (output == ProgramOutput::Captured) outcome.output = process.readAll();
    if (output == ProgramOutput::ErrorsCaptured) outcome.errors = process.readAllStandardError();
    return outcome;
}

}  // namespace kestro::frontend
