/*
 * Splits paths and matches names as plain text, without asking the file system.
 */
#include "engine/common/PathNames.h"

#include <QFile>

#include <algorithm>
#include <fnmatch.h>

namespace Engine::PathNames {

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString lastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentOf(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // The index is 0 for "/a" and "/" and -1 for a bare name; all of them give "/".
    return slash <= 0 ? QStringLiteral("/") : trimmed.left(slash);
}

bool liesInside(const QString& path, const QSet<QString>& folders)
{
    // The loop below starts at the second slash and so never tries "/" as a folder.
    if (folders.contains(QStringLiteral("/")))
        return path.size() > 1 && path.startsWith(QLatin1Char('/'));
    // Looks up each leading folder: "/a/b/c" tries "/a", then "/a/b", never the whole path, so the
    // cost grows with depth and not with the number of folders.
    for (qsizetype slash = path.indexOf(QLatin1Char('/'), 1); slash > 0;
         slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
        if (folders.contains(path.left(slash)))
            return true;
    }
    return false;
}

bool matchesAny(const QString& name, const QStringList& patterns)
{
    const QByteArray bytes = QFile::encodeName(name);
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
        // Without flags, "*" also matches a leading dot.
        return fnmatch(QFile::encodeName(pattern).constData(), bytes.constData(), 0) == 0;
    });
}

} // namespace Engine::PathNames
