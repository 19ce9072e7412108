#include "frontend/common/services/accessible_label.hpp"

#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocument>

#include "frontend/common/services/accessible_factory.hpp"
#include "frontend/common/services/read_only_text.hpp"
#include "frontend/common/services/value_label.hpp"

namespace kestro::frontend {

namespace {

// A mnemonic's ampersand is not read: "&Data" is "Data", "&&" one "&".
QString withoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        else if (text[i] == QLatin1Char('&')) continue;
        plain += text[i];
    }
    return plain;
}

class AccessibleLabel final : public QAccessibleWidget, public ReadOnlyAccessibleText {
public:
    explicit AccessibleLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using ReadOnlyAccessibleText::text;
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        if (const auto* value = qobject_cast<const ValueLabel*>(label())) return value->heardName();
        const QString name = label()->accessibleName();
        return name.isEmpty() ? shownText() : name;
    }

    // Besides what Qt relates to any widget, the control a label captions.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy() != nullptr)
            related.append({QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return related;
    }

    // The text as shown: rich text as its plain text, a caption's mnemonic
    // without its ampersand.
    QString shownText() const override {
        QString text = label()->text();
        if (label()->textFormat() == Qt::RichText ||
            (label()->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        if (label()->buddy() != nullptr) text = withoutMnemonic(text);
        return text;
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(object()); }
};

// Asked for each class from the object's own up to QObject, before Qt's own
// interfaces: QLabel is met for every label and every subclass. A label that
// shows a picture or a movie is an image for Qt, and stays one.
QAccessibleInterface* labelInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QLabel")) return nullptr;
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr || !label->pixmap().isNull() || !label->picture().isNull() || label->movie() != nullptr)
        return nullptr;
    return new AccessibleLabel(label);
}

}  // namespace

void installAccessibleLabels() { installAccessibleFactoryOnce<labelInterface>(); }

}  // namespace kestro::frontend
