/*
 * Fills the two lists from the disk; activating a folder goes through enter() to setPath(), which
 * announces the new path.
 */
#include "frontend/run_settings/main_window/folder_lists.hpp"

#include <QDir>
#include <QFileInfo>

namespace kestro::frontend {

namespace {

const QString kUp = QStringLiteral("..");

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, &FolderList::enter);
}

bool FolderList::setPath(const QString& path) {
    const QDir folder(path);
    // On Unix a folder must be executable to be entered. Checking before any change keeps the old
    // listing on failure.
    if (!folder.exists() || !folder.isReadable() || !QFileInfo(path).isExecutable()) {
        emit unreadable(path);
        return false;
    }
    // Absolute and without a trailing slash, so that enter() finds the parent: "/a/b" gives "/a".
    m_path = QDir::cleanPath(folder.absolutePath());
    clear();
    if (!folder.isRoot()) addItem(kUp);
    addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    emit pathChanged(m_path);
    return true;
}

void FolderList::enter(QListWidgetItem* item) {
    if (item == nullptr) return;
    // Worked out first, because setPath() clears the list and deletes the item.
    const QString target = item->text() == kUp ? QFileInfo(m_path).path() : QDir(m_path).filePath(item->text());
    setPath(target);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::setPath(const QString& path) {
    m_path = path;
    clear();
    addItems(QDir(path).entryList(QDir::Files, QDir::Name));
}

}  // namespace kestro::frontend
