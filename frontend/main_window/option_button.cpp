/*
 * A radio button that clicks switch on, never off, and that leaves its siblings alone.
 */
#include "main_window/option_button.hpp"

namespace kestro::frontend {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    setAutoExclusive(false);
}

void OptionButton::nextCheckState() {
    if (!isChecked()) setChecked(true);
}

}  // namespace kestro::frontend
