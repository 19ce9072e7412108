/*
 * Presents a QTabBar to assistive technology as a page tab list whose children are its tabs,
 * followed by the bar's own child widgets. A factory hands Qt one interface per bar, and that
 * interface makes a tab's interface when its index is first asked for. Tabs are not QObjects, so
 * the bar's interface registers theirs itself, keeps the ids and deletes them in its destructor. A
 * tab's interface holds only the bar and an index and reads everything else live from the bar, so
 * it stands for a position: after a reorder it speaks for whichever tab is now there.
 */
#include "frontend/common/services/accessible_tab_bar.hpp"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>

#include "frontend/common/services/accessible_factory.hpp"

namespace kestro::frontend {

namespace {

QString withoutMnemonic(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

// One tab: a page tab named by its text, pressed to show its page.
class AccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // False once the bar is destroyed, as the QPointer then turns null, or once the bar has too
    // few tabs for this index. A reader may still hold the interface at that point, so the methods
    // that read the bar's tabs check this first.
    bool isValid() const override { return !m_bar.isNull() && m_index < m_bar->count(); }
    // Null because a tab has no QObject, so the bar's indexOfChild has to recognise tabs by
    // interface pointer instead.
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = m_bar->currentIndex() == m_index;
        // Keyboard focus belongs to the bar as a whole, so the current tab reports it on the bar's
        // behalf, in step with focusChild.
        state.focused = state.selected && m_bar->hasFocus();
        state.disabled = !m_bar->isTabEnabled(m_index);
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        // Both rectangles are in the bar's coordinates; a tab scrolled out of view has no overlap
        // with the bar's own.
        state.offscreen = !m_bar->rect().intersects(m_bar->tabRect(m_index));
        return state;
    }

    // On the screen, as every interface's rectangle.
    QRect rect() const override {
        if (!isValid() || !m_bar->isVisible()) return {};
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return withoutMnemonic(m_bar->tabText(m_index));
        if (kind == QAccessible::Description) return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The tabs first, then the bar's own widgets (its scroll buttons), as in
// Qt's own interface; named by the bar's accessible name.
class AccessibleTabBar final : public QAccessibleWidget {
public:
    explicit AccessibleTabBar(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~AccessibleTabBar() override {
        // Registration handed the interfaces to Qt's cache, which frees them by id.
        for (const QAccessible::Id id : m_tabs)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return tabBar()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        const int tabs = tabBar()->count();
        if (index < 0) return nullptr;
        // With 3 tabs, index 3 is the bar's own widget 0; indexOfChild adds the same 3 back.
        if (index >= tabs) return QAccessibleWidget::child(index - tabs);
        // Grows only, so ids already handed out keep their slots.
        if (m_tabs.size() < static_cast<std::size_t>(tabs)) m_tabs.resize(static_cast<std::size_t>(tabs), 0);
        QAccessible::Id& id = m_tabs[static_cast<std::size_t>(index)];
        // The id is stored through the reference, so later calls return the same interface, which
        // the pointer comparison in indexOfChild relies on.
        if (id == 0) id = QAccessible::registerAccessibleInterface(new AccessibleTab(tabBar(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->role() == QAccessible::PageTab) {
            for (std::size_t index = 0; index < m_tabs.size(); ++index)
                if (m_tabs[index] != 0 && QAccessible::accessibleInterface(m_tabs[index]) == child)
                    return static_cast<int>(index);
            // A page tab that matches no stored id did not come from this bar's child().
            return -1;
        }
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : tabBar()->count() + own;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // Tabs are tried before the bar's own widgets; a hidden bar's tabs have empty rectangles
        // and never match.
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface* candidate = child(index);
            if (candidate != nullptr && candidate->rect().contains(x, y)) return candidate;
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const int current = tabBar()->currentIndex();
        return tabBar()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }

private:
    QTabBar* tabBar() const { return static_cast<QTabBar*>(object()); }

    // The tabs' interfaces, made when first asked for; 0 where none is yet.
    mutable std::vector<QAccessible::Id> m_tabs;
};

QAccessibleInterface* tabBarInterface(const QString& className, QObject* object) {
    // A subclass of QTabBar is turned down under its own class name and accepted when Qt asks
    // again with its base class.
    if (className != QLatin1String("QTabBar")) return nullptr;
    auto* bar = qobject_cast<QTabBar*>(object);
    return bar != nullptr ? new AccessibleTabBar(bar) : nullptr;
}

}  // namespace

void installAccessibleTabBars() {
    installAccessibleFactoryOnce<tabBarInterface>();
}

}  // namespace kestro::frontend
