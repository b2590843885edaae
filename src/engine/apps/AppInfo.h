#pragma once

#include "engine/apps/InstalledApp.h"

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

    // Made by the system's maker, this program itself, or the bundle the program runs from:
    // never offered for removal.
    bool isProtected() const;

    bool operator==(const AppInfo&) const = default;
};

namespace AppScanner {

// Sizes the bundle and, in one more measurement, its ~/Library entries. Blocks while `du` runs.
AppInfo measure(const InstalledApp& app, const QStringList& files);

} // namespace AppScanner
