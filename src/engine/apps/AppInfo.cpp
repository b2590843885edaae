/*
 * Sizes an application's bundle and library entries separately, then joins their records, and
 * decides which applications are protected.
 */
#include "engine/apps/AppInfo.h"

#include "engine/clean/Engine.h"
#include "platform/Executable.h"
#include "platform/RunningApplications.h"

bool AppInfo::isProtected() const
{
    const QString id = bundleID.toLower();
    if (id.startsWith(QLatin1String("com.apple.")) || id == QLatin1String(Platform::ownBundleIdentifier))
        return true;
    // Comparing paths also catches the running bundle when its identifier is empty or different.
    const std::optional<QString> own = Platform::bundlePath();
    return own && path == *own;
}

namespace AppScanner {

AppInfo measure(const InstalledApp& app, const QStringList& files, const QStringList& byIdentifier)
{
    ScannedPaths scanned = scanPaths(files);
    const qint64 libraryBytes = recordedBytes(scanned, files);
    const ScannedPaths bundle = scanPaths({app.path});
    const qint64 bundleBytes = recordedBytes(bundle, {app.path});
    scanned.insert(bundle);
    // The values are positional, so they must follow the order in which AppInfo declares its
    // fields.
    return {app.path,     app.name, app.bundleID, app.version,  bundleBytes + libraryBytes, bundleBytes,
            libraryBytes, files,    app.updated,  byIdentifier, std::move(scanned)};
}

} // namespace AppScanner
