#pragma once

#include "engine/apps/Roots.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One application bundle found in an Applications folder.
struct InstalledApp {
    QString path; // as listed: links are not resolved
    QString name; // the bundle's file name without ".app"
    QStringList names; // the file name, then CFBundleName and CFBundleDisplayName when present and not empty
    QString bundleID; // CFBundleIdentifier as written; empty when absent
    QString version; // CFBundleShortVersionString, else CFBundleVersion, else empty
    std::optional<QDateTime> updated;

    bool operator==(const InstalledApp&) const = default;
};

namespace AppScanner {

// The bundles of both Applications folders, in the folders' order: the entries named "*.app"
// of each folder (hidden names passed over) and those one level down in its sub-folders
// (links to folders count; hidden names too). A bundle that resolves into the system's own
// folder is left out, and each path is listed once.
QList<InstalledApp> installedApps(const Roots& roots = Roots::current());

// The newest modification date of the bundle, its "Contents" folder and "Contents/Info.plist"
// (each entry's own date), counting only dates after 2001-01-01 00:00:00 UTC.
std::optional<QDateTime> lastChanged(const QString& bundlePath);

} // namespace AppScanner
