#include "engine/common/Background.h"

namespace Background {

QThreadPool& pool()
{
    static QThreadPool* shared = [] {
        auto* created = new QThreadPool;
        // Flows await one step at a time, but several flows (scan, disk, duplicates, Trash moves)
        // may each have a step in flight.
        created->setMaxThreadCount(8);
        created->setExpiryTimeout(30000);
        return created;
    }();
    return *shared;
}

} // namespace Background
