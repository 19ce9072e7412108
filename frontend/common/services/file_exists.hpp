#pragma once
// Whether a directory search for a name finds an ordinary file.
#include <QString>

namespace kestro::frontend {

// True when `name` (relative to the current directory unless it carries a
// folder) matches at least one ordinary file: no folders, no hidden files.
// "*" and "?" in the file name match as in a directory search.
bool fileExists(const QString& name);

}  // namespace kestro::frontend
