#pragma once

#include "engine/apps/ScannedPath.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What an application that is no longer installed left behind, after sizing.
struct AppLeftover {
    QString name; // the application's last known name
    QString bundleID; // may be empty
    QStringList paths;
    qint64 bytes = 0;
    std::optional<QDateTime> lastSeen; // absent when no matching application was ever recorded
    ScannedPaths scanned; // each of `paths`

    // What selections hold: the identifier in lower case, or the name when there is none.
    QString id() const { return bundleID.isEmpty() ? name : bundleID.toLower(); }

    bool operator==(const AppLeftover&) const = default;
};
