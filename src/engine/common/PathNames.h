#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Text operations on paths and names shared by the engine's searches.
namespace Engine::PathNames {

// "/a/b/" gives "/a/b"; "/" stays.
QString withoutTrailingSlashes(QString path);
// The name after the last "/".
QString lastComponent(const QString& path);
// The folder a path lies in: "/a/b" and "/a/b/" give "/a"; "/a" gives "/".
QString parentOf(const QString& path);
// Whether the path lies strictly inside one of the folders (given without trailing slashes).
bool liesInside(const QString& path, const QSet<QString>& folders);
// Whether the name matches one of the patterns the way `find -name` matches them.
bool matchesAny(const QString& name, const QStringList& patterns);

} // namespace Engine::PathNames
