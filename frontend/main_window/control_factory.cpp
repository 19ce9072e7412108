/*
 * Builds the widgets of a settings window and gives the interactive ones an object name and a
 * spoken name. Each widget is made without a parent, so the caller owns it until a layout or
 * parent takes it over.
 */
#include "main_window/control_factory.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window/option_button.hpp"

namespace kestro::frontend {

QLineEdit* textBox(const char* name, const QString& text, const QString& accessibleName) {
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    return box;
}

OptionButton* option(const char* name, const QString& caption) {
    auto* button = new OptionButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption.trimmed());
    return button;
}

QCheckBox* checkBox(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption.trimmed());
    return box;
}

QPushButton* button(const char* name, const QString& caption, const QString& toolTip) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(QString::fromLatin1(name));
    // A caption of "..." says nothing when spoken, so the tooltip becomes the accessible name.
    pushButton->setAccessibleName(caption == QStringLiteral("...") ? toolTip : caption);
    pushButton->setToolTip(toolTip);
    // In a dialog, Enter would otherwise press an auto-default button.
    pushButton->setAutoDefault(false);
    return pushButton;
}

QGroupBox* group(const QString& title) { return new QGroupBox(title); }

QLabel* captionFor(const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The label takes one cell and the box starts in the next: column 2 with boxColumns 3 fills
// columns 3 to 5. The buddy link lets the label's mnemonic focus the box.
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box, int boxColumns) {
    auto* text = new QLabel(label);
    text->setBuddy(box);
    grid->addWidget(text, row, column);
    grid->addWidget(box, row, column + 1, 1, boxColumns);
}

}  // namespace kestro::frontend
