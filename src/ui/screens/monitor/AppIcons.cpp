/*
 * Answers from a hash that lives as long as the process, asking the platform once per path; even a
 * null icon is kept.
 */
#include "ui/screens/monitor/AppIcons.h"

#include "platform/gui/ApplicationIcon.h"

#include <QHash>

namespace AppIcons {

QIcon icon(const QString& appPath)
{
    static QHash<QString, QIcon> cache;
    const auto found = cache.constFind(appPath);
    if (found != cache.constEnd())
        return *found;
    const QIcon looked = Platform::applicationIcon(appPath);
    cache.insert(appPath, looked);
    return looked;
}

} // namespace AppIcons
