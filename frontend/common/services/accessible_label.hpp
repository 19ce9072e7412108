#pragma once
// What a screen reader is told of a label. Qt's own interface names a label
// by its text (or by an accessible name set on it, which then hides the
// text) and offers no text to read. Ours does as Qt's in all else, and also
// offers the text shown as a read-only text, so a reader's review reads it
// and a check can compare it with the name heard; a ValueLabel is named by
// its caption and its value.
namespace kestro::frontend {

// Every label of the program that shows a text, from now on (a label that
// shows a picture keeps Qt's interface); a second call does nothing. Call it
// once the QApplication exists.
void installAccessibleLabels();

}  // namespace kestro::frontend
