#include "platform/Executable.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

#include <algorithm>

namespace Platform {

namespace {

QMutex seamLock;
std::optional<QString> pathForTesting;

} // namespace

std::optional<QString> executablePath()
{
    QString path;
    {
        QMutexLocker locker(&seamLock);
        path = pathForTesting ? *pathForTesting : QCoreApplication::applicationFilePath();
    }
    const bool control
        = std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || control)
        return std::nullopt;
    return path;
}

void setExecutablePathForTesting(std::optional<QString> path)
{
    QMutexLocker locker(&seamLock);
    pathForTesting = std::move(path);
}

} // namespace Platform
