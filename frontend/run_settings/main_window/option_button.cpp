/*
 * Builds a radio button that keeps its look but never clears itself on a click and leaves
 * exclusion to its owner. The first constructor call also installs an accessibility factory. Qt
 * asks that factory for an interface, and it answers with one that reports the option's role and
 * checked state.
 */
#include "frontend/run_settings/main_window/option_button.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kestro::frontend {

namespace {

// Qt tells a screen reader that a radio button outside an exclusive group is
// a check box; these are option buttons whatever manages their group.
class AccessibleOption final : public QAccessibleWidget {
public:
    explicit AccessibleOption(OptionButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) option()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    OptionButton* option() const { return static_cast<OptionButton*>(object()); }
};

// Qt asks again with each base class name, so null here lets other factories answer.
QAccessibleInterface* optionInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(OptionButton::staticMetaObject.className())) return nullptr;
    auto* option = qobject_cast<OptionButton*>(object);
    return option != nullptr ? new AccessibleOption(option) : nullptr;
}

}  // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(optionInterface);
        return true;
    }();
    (void)accessible;
    // With auto-exclusion on, Qt would refuse to uncheck the selected button.
    setAutoExclusive(false);
}

// The base version toggles, which would clear a selected option.
void OptionButton::nextCheckState() {
    if (!isChecked()) setChecked(true);
}

}  // namespace kestro::frontend
