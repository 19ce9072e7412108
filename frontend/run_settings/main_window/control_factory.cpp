#include "frontend/run_settings/main_window/control_factory.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/run_settings/main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

// The narrowest a text box gets: room for a number such as the missing-value
// code, whatever the font, so a crowded tab never hides its sign or digits.
const QString kWidestShortNumber = QStringLiteral("-9999.99");
// A browse button is as wide as this text, not as wide as a captioned button.
const QString kBrowseButtonWidth = QStringLiteral("MMMM");
const QString kBrowseCaption = QStringLiteral("...");

}  // namespace

QLineEdit* textBox(const char* name, const QString& text, const QString& accessibleName) {
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    box->setMinimumWidth(box->minimumSizeHint().width() + box->fontMetrics().horizontalAdvance(kWidestShortNumber));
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
    pushButton->setAccessibleName(caption == kBrowseCaption ? toolTip : caption);
    pushButton->setToolTip(toolTip);
    pushButton->setAutoDefault(false);
    if (caption == kBrowseCaption) {
        pushButton->setMaximumWidth(pushButton->fontMetrics().horizontalAdvance(kBrowseButtonWidth));
        pushButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    return pushButton;
}

// Named by its caption, as Qt would name a group box inside another by the
// outer one's caption.
QGroupBox* group(const QString& title) {
    auto* box = new QGroupBox(title);
    box->setAccessibleName(title);
    return box;
}

QLabel* captionFor(const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box, int boxColumns) {
    auto* text = new QLabel(label);
    text->setBuddy(box);
    grid->addWidget(text, row, column);
    grid->addWidget(box, row, column + 1, 1, boxColumns);
}

}  // namespace kestro::frontend
