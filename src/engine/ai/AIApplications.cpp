/*
 * Finds a tool's installed application by looking for its bundle names in two folders, the first
 * of which can be replaced under a lock.
 */
#include "engine/ai/AICatalog.h"

#include "platform/FileFacts.h"
#include "platform/Home.h"

#include <QMutex>

namespace AICatalog {

namespace {
QMutex applicationsLock;
QString applicationsOverride;

QString systemApplications()
{
    QMutexLocker locker(&applicationsLock);
    // The result is a copy taken under the lock, so callers can use it after the lock is released.
    return applicationsOverride.isEmpty() ? QStringLiteral("/Applications") : applicationsOverride;
}
} // namespace

void setSystemApplicationsForTesting(const QString& folder)
{
    QMutexLocker locker(&applicationsLock);
    applicationsOverride = folder;
}

std::optional<QString> appPath(const AITool& tool)
{
    // The user's own Applications folder is in the real home, whatever home a scan looks at.
    const QString roots[] = {systemApplications(), Platform::homeFolder() + QStringLiteral("/Applications")};
    // Names take priority over folders: the first name is tried in both folders before the second
    // is tried in either.
    for (const QString& app : tool.apps) {
        for (const QString& root : roots) {
            const QString path = root + QLatin1Char('/') + app;
            if (Platform::exists(path))
                return path;
        }
    }
    return std::nullopt;
}

} // namespace AICatalog
