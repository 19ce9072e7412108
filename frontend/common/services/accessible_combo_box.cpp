#include "frontend/common/services/accessible_combo_box.hpp"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

#include "frontend/common/services/accessible_factory.hpp"
#include "frontend/common/services/read_only_text.hpp"

namespace kestro::frontend {

namespace {

// Qt's own combo box interface in all but the name: its children are the
// popup list and, when it takes typed text, its line edit. The popup list
// tells nothing of the item chosen, so a box without a line edit offers the
// item it shows as a read-only text.
class AccessibleComboBox final : public QAccessibleWidget, public ReadOnlyAccessibleText {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !comboBox()->isEditable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(comboBox()->view());
        if (index == 1 && comboBox()->isEditable()) return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->object() == comboBox()->view()) return 0;
        if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit()) return 1;
        return -1;
    }

    // (x, y) on the screen, as a reader's pointer review asks; the line
    // edit's interface gives its rectangle there too.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!comboBox()->isEditable()) return nullptr;
        QAccessibleInterface* edit = child(1);
        return edit != nullptr && edit->rect().contains(x, y) ? edit : nullptr;
    }

    // The line edit of an editable box never has the focus itself (the box is
    // its focus proxy), but it is where typing goes.
    QAccessibleInterface* focusChild() const override { return comboBox()->isEditable() ? child(1) : nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return QAccessibleWidget::text(kind);
            case QAccessible::Value:
                return comboBox()->isEditable() ? comboBox()->lineEdit()->text() : comboBox()->currentText();
            case QAccessible::Accelerator:
                return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = comboBox()->isEditable();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) return QComboBox::tr("Open the combo box selection popup");
        return {};
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The item shown, as text.
    QString shownText() const override { return comboBox()->currentText(); }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(object()); }
};

// Asked for each class from the object's own up to QObject, before Qt's own
// interfaces: QComboBox is met for every combo box and every subclass.
QAccessibleInterface* comboBoxInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box != nullptr ? new AccessibleComboBox(box) : nullptr;
}

}  // namespace

void installAccessibleComboBoxes() {
    installAccessibleFactoryOnce<comboBoxInterface>();
}

}  // namespace kestro::frontend
