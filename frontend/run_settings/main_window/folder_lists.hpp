#pragma once
// The folder list (with ".." to go up) and the file list of the main
// window's Files tab. Hidden folders and files are not listed.
#include <QListWidget>

namespace kestro::frontend {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    const QString& path() const { return m_path; }
    // Lists `path`; false, keeping the folder shown, when it cannot be read.
    bool setPath(const QString& path);

signals:
    void pathChanged(const QString& path);
    // A folder that cannot be read was asked for.
    void unreadable(const QString& path);

private:
    void enter(QListWidgetItem* item);
    QString m_path;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    const QString& path() const { return m_path; }
    void setPath(const QString& path);

private:
    QString m_path;
};

}  // namespace kestro::frontend
