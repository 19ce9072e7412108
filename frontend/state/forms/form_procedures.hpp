#pragma once
// Procedures of one window that another window calls. The window that owns
// a procedure sets it when it is hooked into the program; until then it is
// empty and the caller does nothing.
#include <functional>

#include <QString>

namespace kestro::frontend {

struct FormProcedures {
    // The column scan: shows a data file's first lines and proposes columns.
    std::function<void(const QString& dataFile)> scanAndChooseColumns;
    // The boundary digitiser, opened on a data file.
    std::function<void(const QString& dataFile)> digitiseBoundary;
    // The grid generator dialog for a boundary file (the data file is handed on unused).
    std::function<void(const QString& boundaryFile, const QString& dataFile)> openGridDialogWithBoundary;
    // The map viewer's drawing of a kriged output file.
    std::function<void(const QString& directory, const QString& file, bool rescale)> drawResultMaps;
    // The map viewer as "View Output" shows it: maps of an earlier run are
    // drawn anew from the kriged output file at `path` once a run has written
    // it since they were drawn; a viewer without maps stays as it is.
    std::function<void(const QString& path)> showRunOutput;
    // The kriged output file the main window's settings name, in the folder
    // the engine writes it to; empty before the main window exists.
    std::function<QString()> krigedOutputFile;
};

}  // namespace kestro::frontend
