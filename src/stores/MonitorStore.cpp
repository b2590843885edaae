#include "stores/MonitorStore.h"

#include "engine/clean/Engine.h"

#include <algorithm>

MonitorStore::MonitorStore(QObject* parent)
    : QObject(parent)
{
    const qint64 total = Engine::totalDiskSpace();
    if (total > 0)
        diskFree_ = static_cast<double>(Engine::freeDiskSpace()) / static_cast<double>(total);
}

void MonitorStore::addClient()
{
    ++clients_;
    reschedule();
}

void MonitorStore::removeClient()
{
    clients_ = std::max(0, clients_ - 1);
    reschedule();
}

void MonitorStore::reschedule()
{
}
