#pragma once

#include "engine/monitor/SystemSampler.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// One-line JSON for the dump tool, with keys in the order the monitor names its figures (a
// QJsonObject would sort them).
class OrderedJson {
public:
    OrderedJson& add(const QString& key, const QJsonValue& value);
    OrderedJson& add(const QString& key, const OrderedJson& object);
    // A list of objects.
    OrderedJson& add(const QString& key, const QList<OrderedJson>& objects);
    QByteArray text() const;

private:
    QList<std::pair<QString, QByteArray>> fields_; // key, value already as JSON
};

namespace DumpJson {

// Every probe once, plus swap, physical memory and the number of processes.
OrderedJson probes();
OrderedJson snapshot(const SystemSampler::Snapshot& snapshot);

} // namespace DumpJson
