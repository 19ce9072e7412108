#pragma once
// A mode for looking at the windows without a person at the screen: when
// KESTRO_SCREENSHOTS names a folder, every window is saved there as a PNG
// shortly after it is shown (a window with tabs once per tab, and again
// fitted into a 1024 x 600 screen), and the program ends once the main
// window has been saved.
#include <QString>

class QWidget;

namespace kestro::frontend {

class ProgramState;

// Starts the mode when the environment asks for it; true when it did.
bool startScreenshotMode(ProgramState& state);

// Saves `window` as `<folder>/<objectName>[_<tab>][_1024x600].png`.
void saveWindowPictures(QWidget* window, const QString& folder);

}  // namespace kestro::frontend
