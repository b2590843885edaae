#pragma once

#include "engine/apps/InstalledApp.h"
#include "engine/apps/ScannedPath.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One installed application after sizing, identified by its path.
struct AppInfo {
    QString path;
    QString name;
    QString bundleID; // may be empty
    QString version;
    qint64 bytes = 0; // bundleBytes + libraryBytes
    qint64 bundleBytes = 0;
    qint64 libraryBytes = 0;
    QStringList libraryPaths; // the ~/Library entries that belong to the application
    std::optional<QDateTime> updated;
    // Those of libraryPaths that its bundle identifier won: an installed copy with the same
    // identifier shares them.
    QStringList identifierPaths;
    ScannedPaths scanned; // the bundle and each of libraryPaths

    // Made by the system's maker, this program itself, or the bundle the program runs from:
    // never offered for removal.
    bool isProtected() const;

    bool operator==(const AppInfo&) const = default;
};

namespace AppScanner {

// Sizes the bundle and, in one more measurement, its ~/Library entries, each recorded with its
// stamp. `byIdentifier` are those of `files` that the bundle identifier won. Blocks while `du`
// runs.
AppInfo measure(const InstalledApp& app, const QStringList& files, const QStringList& byIdentifier = {});

} // namespace AppScanner
