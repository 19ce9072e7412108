#pragma once
// Where the forms program keeps its exchange files ("kestro.ini", the control
// file, "gengrid", "variogen", "congrd.kpx", and what pairstat writes beside
// them) and where it finds Kestro's other programs.
#include <QString>

namespace kestro::frontend {

class ProgramDirectory {
public:
    // `programs`: the folder of Kestro's executables; `work`: the folder of
    // the exchange files.
    ProgramDirectory(QString programs, QString work);

    // For this run: the executables' folder for both when it is writable,
    // otherwise the per-user data folder for the work (created when missing).
    static ProgramDirectory forThisProgram();

    const QString& programs() const { return m_programs; }
    const QString& work() const { return m_work; }

    // Makes the work folder the current directory; false when it cannot.
    bool makeCurrent() const;

    // The program a command line names: our own programs, also under their
    // ".exe" names, from the executables' folder only (never from the search
    // path); any other bare name from the search path; a name with a folder
    // as it stands.
    QString resolveProgram(const QString& name) const;
    // The path `name` has in the executables' folder, whether or not such a
    // program is there: for a program that must never come from elsewhere.
    QString inProgramsFolder(const QString& name) const;

private:
    QString m_programs;
    QString m_work;
};

}  // namespace kestro::frontend
