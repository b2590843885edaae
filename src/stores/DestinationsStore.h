#pragma once

#include "engine/projects/CloudDestination.h"
#include "stores/Publishes.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>

// The backup destinations present now and what the last probe of each found. Lives on the main
// thread; `changed()` follows every assignment of a field.
class DestinationsStore : public QObject, public Publishes<DestinationsStore> {
    Q_OBJECT
public:
    // The outcome of probing a backup destination for write access.
    struct ProbeResult {
        bool ok = true;
        QString message;
        bool operator==(const ProbeResult&) const = default;
    };

    explicit DestinationsStore(QObject* parent = nullptr);

    const QList<CloudDestination>& cloudDestinations() const { return cloudDestinations_; }
    const QHash<QString, ProbeResult>& probeResults() const { return probeResults_; }

    // A probe records whether the destination can be written; adding a folder probes it;
    // removing one forgets its result.
    void probeDestination(const CloudDestination& destination);
    void addCustomDestination(const QString& path);
    void removeCustomDestination(const QString& path);

signals:
    void changed();

private:
    QCoro::Task<> runProbe(CloudDestination destination);

    QList<CloudDestination> cloudDestinations_;
    QHash<QString, ProbeResult> probeResults_;
    quint64 probeSerial_ = 0;
    QHash<QString, quint64> latestProbe_; // each destination's probe in flight whose result counts
};
