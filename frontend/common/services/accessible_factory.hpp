#pragma once
// Our own accessibility factories, each installed once for the program's
// life; Qt asks them before its own, the last installed first.
#include <QAccessible>

namespace kestro::frontend {

// Call it once the QApplication exists; later calls do nothing.
template <QAccessible::InterfaceFactory Factory>
void installAccessibleFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace kestro::frontend
