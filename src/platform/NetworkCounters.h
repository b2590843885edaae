#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Platform {

// Bytes through one network interface since it came up.
struct InterfaceCounters {
    QString name;
    quint64 received = 0;
    quint64 sent = 0;
};

// The counters of proc/net/dev for the interfaces backed by a device (sys/class/net/NAME/device):
// real adapters, not loopback, bridges, virtual pairs, tunnels or WireGuard, whose traffic would
// count the same bytes again. Nothing when proc/net/dev cannot be read.
std::optional<QList<InterfaceCounters>> readNetworkCounters();

} // namespace Platform
