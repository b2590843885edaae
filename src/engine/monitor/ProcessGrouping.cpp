/*
 * Derives a group from the executable's path alone: application bundle first, then clone bundle,
 * then bare file name.
 */
#include "engine/monitor/SystemProbe.h"

#include <QStringList>

namespace SystemProbe {

Grouping group(const QString& executable)
{
    const QStringList pieces = executable.split('/', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {QStringLiteral("cli:") + executable, executable, std::nullopt};
    // The outermost bundle, so helpers and embedded applications count for the application the
    // user started.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].endsWith(QLatin1String(".app"))) {
            // For /Applications/A.app/Contents/B.app/x, i is 1 and the path becomes
            // /Applications/A.app.
            const QString appPath = '/' + pieces.first(i + 1).join('/');
            return {appPath, pieces[i].chopped(4), appPath};
        }
    }
    for (const QString& piece : pieces) {
        if (piece.endsWith(QLatin1String(".app.bundle"))) {
            // Drops the 11 characters of ".app.bundle": Foo.app.bundle becomes Foo, the name
            // mergeClones matches with Foo.app.
            const QString name = piece.chopped(11);
            return {QStringLiteral("clone:") + name, name, std::nullopt};
        }
    }
    return {QStringLiteral("cli:") + pieces.last(), pieces.last(), std::nullopt};
}

} // namespace SystemProbe
