#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The ~/Library entries that a gone application, or an application known only by the names of
// its entries, left behind, before they are sized.
struct LeftoverCandidate {
    QString name; // the name it was last seen under, or the orphan's identifier as on disk
    QString bundleID; // as the history recorded it, or the orphan's identifier
    QStringList paths; // ascending by code point, never empty
    std::optional<QDateTime> lastSeen; // absent for orphans

    bool operator==(const LeftoverCandidate&) const = default;
};
