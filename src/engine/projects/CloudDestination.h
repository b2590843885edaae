#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

// A folder that backups can be written to, identified by its path.
struct CloudDestination {
    QString name;
    QString path;

    const QString& id() const { return path; }
    bool operator==(const CloudDestination& other) const = default;
};

inline size_t qHash(const CloudDestination& destination, size_t seed = 0)
{
    return qHashMulti(seed, destination.name, destination.path);
}

namespace Engine {

// iCloud Drive when present, then each provider folder under ~/Library/CloudStorage, then the
// folders the user added; empty when there are none.
QList<CloudDestination> cloudDestinations();

// Keeps `path` among the user's folders, once: adding it again changes nothing.
void addCustomDestination(const QString& path);
// Forgets every entry of `path` among the user's folders.
void removeCustomDestination(const QString& path);

} // namespace Engine
