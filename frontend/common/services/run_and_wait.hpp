#pragma once
// Starting another program and waiting until it has ended.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestro::frontend {

class Dialogs;
class ProgramDirectory;

// What became of a started program. Tests as true when the program was
// started and has ended, whatever its exit code.
struct RunOutcome {
    bool started = false;
    int exitCode = 0;
    bool crashed = false;
    // What the program printed (standard output and error), when captured.
    QByteArray output;
    // What it wrote to standard error, when only that was captured.
    QByteArray errors;

    explicit operator bool() const { return started; }
    // Started, ended by itself and with exit code 0.
    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

// Runs `commandLine` from the current directory and returns once the program
// has ended. The line is split into the program and its arguments as a
// shell would split words (double quotes group), but no shell ever sees it.
// The program is resolved by `programs`; it reads an empty standard input and
// writes to ours. Meanwhile our windows drop all input (clicks, keys, close
// boxes) but keep repainting.
// A program that cannot be started: its reason in one message box, and false.
// With `Captured`, what it prints is kept in the outcome instead of ours;
// with `ErrorsCaptured`, its standard output goes to ours and its standard
// error is kept.
enum class ProgramOutput { Forwarded, Captured, ErrorsCaptured };
RunOutcome runAndWait(const QString& commandLine, Dialogs& dialogs, const ProgramDirectory& programs,
                      ProgramOutput output = ProgramOutput::Forwarded);

// The same for a program named by its path, with its arguments as they are:
// nothing is split and the program is looked up nowhere else.
RunOutcome runAndWait(const QString& program, const QStringList& arguments, Dialogs& dialogs,
                      ProgramOutput output = ProgramOutput::Forwarded);

}  // namespace kestro::frontend
