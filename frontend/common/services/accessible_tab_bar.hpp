#pragma once
// What a screen reader is told of a tab bar. Qt names a tab bar by the tab
// it shows, so a reader hears the list named like one of its own tabs; ours
// are named by their accessible name, with the tabs as their page tabs.
namespace kestro::frontend {

// Every tab bar of the program, from now on; a second call does nothing.
// Call it once the QApplication exists.
void installAccessibleTabBars();

}  // namespace kestro::frontend
