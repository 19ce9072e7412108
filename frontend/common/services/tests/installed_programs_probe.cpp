// Started by the installed-layout test from an installed Kestro's program
// folder, through a link in bin/: prints where the front end's services find
// Kestro's programs and keep the exchange files, then runs gridfence on a
// small request from there, as the grid dialog does.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "frontend/common/services/dialogs.hpp"
#include "frontend/common/services/program_directory.hpp"
#include "frontend/common/services/run_and_wait.hpp"
#include "frontend/common/services/testing/printed_dialogs.hpp"

namespace {

using namespace kestro::frontend;

void printLine(const char* key, const QString& value) { std::printf("%s=%s\n", key, qPrintable(value)); }

bool writeText(const QString& name, const QByteArray& text) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The front end's names, which choose its per-user folder.
    QApplication::setOrganizationName(QStringLiteral("Kestro"));
    QApplication::setApplicationName(QStringLiteral("KestroInterface"));

    const ProgramDirectory directory = ProgramDirectory::forThisProgram();
    printLine("programs", directory.programs());
    printLine("work", directory.work());
    for (const char* name : {"KestroEngine.exe", "pairstat.exe", "gridfence.exe"})
        printLine(name, directory.resolveProgram(QString::fromLatin1(name)));
    printLine("convert", directory.inProgramsFolder(QStringLiteral("convert")));

    if (!directory.makeCurrent()) return 1;
    if (!writeText(QStringLiteral("square.txt"), "0,0\r\n10,0\r\n10,10\r\n0,10\r\n") ||
        !writeText(QStringLiteral("gengrid"), "5\r\ngrid.txt\r\nsquare.txt\r\n"))
        return 1;
    kestro::frontend::testing::PrintedDialogs dialogs;
    const RunOutcome outcome = runAndWait(QStringLiteral("gridfence.exe"), dialogs, directory, ProgramOutput::Captured);
    printLine("gridfence", outcome.succeeded() ? QStringLiteral("ended") : QStringLiteral("failed"));
    QFile grid(QStringLiteral("grid.txt"));
    printLine("grid lines", grid.open(QIODevice::ReadOnly) ? QString::number(grid.readAll().count('\n')) : QString());
    return 0;
}
