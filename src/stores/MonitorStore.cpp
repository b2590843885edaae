#include "stores/MonitorStore.h"

#include "engine/clean/Engine.h"

#include <QThread>

#include <algorithm>

MonitorStore::MonitorStore(QObject* parent)
    : QObject(parent)
    , cores_(std::max(1, QThread::idealThreadCount()))
    , memTotal_(SystemProbe::memoryTotal().value_or(0))
{
    const qint64 total = Engine::totalDiskSpace();
    if (total > 0)
        diskFree_ = static_cast<double>(Engine::freeDiskSpace()) / static_cast<double>(total);
}

MonitorStore::Health MonitorStore::health() const
{
    if (pressure_ == SystemProbe::Pressure::critical || diskFree_ < 0.05)
        return Health::poor;
    if (pressure_ == SystemProbe::Pressure::warning || diskFree_ < 0.10)
        return Health::fair;
    return Health::good;
}

void MonitorStore::addClient()
{
    ++clients_;
    emit changed();
}

void MonitorStore::removeClient()
{
    clients_ = std::max(0, clients_ - 1);
    emit changed();
}
