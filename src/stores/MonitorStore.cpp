#include "stores/MonitorStore.h"

#include "engine/clean/Engine.h"

MonitorStore::MonitorStore(QObject* parent)
    : QObject(parent)
{
    const qint64 total = Engine::totalDiskSpace();
    if (total > 0)
        diskFree_ = static_cast<double>(Engine::freeDiskSpace()) / static_cast<double>(total);
}
