/*
 * Splits a name into its folder and last part, and lists the folder only when that last part holds
 * a wildcard; otherwise the one named file is tested directly. Both routes end in the same test
 * for an ordinary file. Wildcards in the folder part are not expanded.
 */
#include "frontend/common/services/file_exists.hpp"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kestro::frontend {

namespace {

bool isOrdinaryFile(const QFileInfo& info) { return info.isFile() && !info.isHidden(); }

// Only "*" and "?" are wildcards; every other character stands for itself.
QRegularExpression wildcardPattern(const QString& pattern) {
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?')) expression += QLatin1Char('.');
        else expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole file name has to match: "*dir" becomes ".*dir", which finds "mydir"
    // but not "dir.txt".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

}  // namespace

bool fileExists(const QString& name) {
    if (name.isEmpty()) return false;
    const QFileInfo whole(name);
    const QString pattern = whole.fileName();
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) return isOrdinaryFile(whole);
    const QRegularExpression matcher = wildcardPattern(pattern);
    const QFileInfoList candidates = whole.dir().entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& candidate : candidates)
        if (isOrdinaryFile(candidate) && matcher.match(candidate.fileName()).hasMatch()) return true;
    return false;
}

}  // namespace kestro::frontend
