#pragma once

#include <QList>
#include <QString>

// A folder that backups can be written to, identified by its path.
struct CloudDestination {
    QString name;
    QString path;

    bool operator==(const CloudDestination& other) const { return path == other.path; }
};

namespace Engine {

// iCloud Drive when present, then each provider folder under ~/Library/CloudStorage, then the
// folders the user added; empty when there are none.
QList<CloudDestination> cloudDestinations();

} // namespace Engine
