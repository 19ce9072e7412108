#pragma once
// Controls made the one way the main window makes them: objectName from the
// forms, caption or label as accessible name, and the start text.
#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kestro::frontend {

class OptionButton;

QLineEdit* textBox(const char* name, const QString& text, const QString& accessibleName);
OptionButton* option(const char* name, const QString& caption);
QCheckBox* checkBox(const char* name, const QString& caption);
QPushButton* button(const char* name, const QString& caption, const QString& toolTip = {});
// A framed group named by its title; an empty title gives an untitled,
// unnamed frame.
QGroupBox* group(const QString& title);
// A label with its own objectName, naming `buddy` for the screen reader.
QLabel* captionFor(const char* name, const QString& text, QWidget* buddy);
// Adds a label and its box to a grid row at `column` (label) and from
// `column + 1` (box, over `boxColumns` columns).
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box, int boxColumns = 1);

}  // namespace kestro::frontend
