#include "frontend/common/services/described_picture.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include "frontend/common/services/accessible_factory.hpp"

namespace kestro::frontend {

namespace {

// Asked for each class from the object's own up to QObject: every subclass
// meets DescribedPicture on the way, before QWidget's own filler.
QAccessibleInterface* pictureInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(DescribedPicture::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr ? new QAccessibleWidget(widget, QAccessible::Graphic) : nullptr;
}

}  // namespace

DescribedPicture::DescribedPicture(QWidget* parent) : QWidget(parent) {
    installAccessibleFactoryOnce<pictureInterface>();
}

// QWidget tells a reader of every description set, changed or not.
void DescribedPicture::describe(const QString& description) {
    if (accessibleDescription() != description) setAccessibleDescription(description);
}

}  // namespace kestro::frontend
