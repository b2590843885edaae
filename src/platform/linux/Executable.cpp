/*
 * Finds where the running program lives: its own path, and the folder that holds it or an
 * enclosing one named like an app bundle. A path set for testing replaces Qt's answer and is read
 * and written under one lock.
 */
#include "platform/Executable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    // An empty path, a relative one or one holding a control character counts as unknown, and
    // bundlePath then fails too.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || control)
        return std::nullopt;
    return path;
}

std::optional<QString> bundlePath()
{
    const std::optional<QString> executable = executablePath();
    if (!executable)
        return std::nullopt;
    const QString folder = QFileInfo(*executable).absolutePath();
    // Climbs to the nearest folder ending in ".app": for "/opt/Foo.app/bin/foo" it tries
    // "/opt/Foo.app/bin", then returns "/opt/Foo.app". The climb stops at "/", and the program's
    // own folder is returned instead.
    for (QString at = folder; at.size() > 1; at = QFileInfo(at).absolutePath()) {
        if (at.endsWith(QLatin1String(".app")) && !at.endsWith(QLatin1String("/.app")))
            return at;
    }
    return folder;
}

void setExecutablePathForTesting(std::optional<QString> path)
{
    QMutexLocker locker(&seamLock);
    pathForTesting = std::move(path);
}

} // namespace Platform
