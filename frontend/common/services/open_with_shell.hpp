#pragma once
// Opening a document or web address with the program the desktop associates with it.
#include <QString>

namespace kestro::frontend {

// Hands `target` to the desktop; a failure (no associated program, no
// network) is ignored.
void openWithShell(const QString& target);

}  // namespace kestro::frontend
