#pragma once
// What a screen reader is told of a combo box. Qt names a combo box by the
// item it shows on Linux and leaves its label to a relation that few
// windows set up; ours are named by their label (their accessible name, or
// the label that has them as buddy), with the item shown as their value and
// as their text (an editable one's line edit has that text already).
namespace kestro::frontend {

// Every combo box of the program, from now on; a second call does nothing.
// Call it once the QApplication exists.
void installAccessibleComboBoxes();

}  // namespace kestro::frontend
