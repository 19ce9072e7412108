#include "frontend/common/services/program_directory.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <array>
#include <utility>

namespace kestro::frontend {

namespace {

// The names other programs are started by, and our programs they mean.
constexpr std::array<std::pair<const char*, const char*>, 3> kOwnPrograms = {{
    {"kestroengine.exe", "KestroEngine"},
    {"pairstat.exe", "pairstat"},
    {"gridfence.exe", "gridfence"},
}};

bool isWritableFolder(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath("kestro-write-test-XXXXXX"));
    return probe.open();
}

// Our program that `name` means, under its start name or its own; empty for
// any other program.
QString ownProgramName(const QString& name) {
    for (const auto& [startName, ours] : kOwnPrograms) {
        const QString own = QString::fromLatin1(ours);
        if (name.compare(QString::fromLatin1(startName), Qt::CaseInsensitive) == 0 || name == own) return own;
    }
    return {};
}

}  // namespace

ProgramDirectory::ProgramDirectory(QString programs, QString work)
    : m_programs(std::move(programs)), m_work(std::move(work)) {}

ProgramDirectory ProgramDirectory::forThisProgram() {
    const QString programs = QCoreApplication::applicationDirPath();
    if (isWritableFolder(programs)) return {programs, programs};
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(perUser);
    return {programs, perUser};
}

bool ProgramDirectory::makeCurrent() const { return QDir::setCurrent(m_work); }

QString ProgramDirectory::resolveProgram(const QString& name) const {
    if (name.contains(QLatin1Char('/'))) return name;
    // Ours only from our folder: a program of that name elsewhere on the
    // search path is not ours. A missing one fails to start under its path.
    const QString ours = ownProgramName(name);
    if (!ours.isEmpty()) return inProgramsFolder(ours);
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

QString ProgramDirectory::inProgramsFolder(const QString& name) const {
    // Always with a folder: a bare name would be looked up on the search path.
    return QDir(m_programs).absoluteFilePath(name);
}

}  // namespace kestro::frontend
