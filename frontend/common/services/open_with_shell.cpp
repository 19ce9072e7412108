/*
 * Qt turns an absolute path into a file URL, a bare host name into a web address.
 */
#include "frontend/common/services/open_with_shell.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace kestro::frontend {

void openWithShell(const QString& target) { QDesktopServices::openUrl(QUrl::fromUserInput(target)); }

}  // namespace kestro::frontend
