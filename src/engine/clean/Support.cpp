#include "engine/clean/Support.h"

#include "platform/FullDiskAccess.h"
#include "platform/PlatformTerms.h"
#include "platform/Volume.h"

// Created on first use, once even if threads race for it, and never deleted, so reports made late
// in shutdown still find it.
FreedNotifier& FreedNotifier::shared()
{
    static FreedNotifier* notifier = new FreedNotifier;
    return *notifier;
}

namespace Engine {

void reportFreed(qint64 bytes)
{
    emit FreedNotifier::shared().brimwickFreed(bytes);
}

bool hasFullDiskAccess()
{
    return Platform::fullDiskAccessGranted();
}

// An empty label is replaced, so callers have a name to show.
QString volumeName()
{
    const QString label = Platform::volumeLabel();
    return label.isEmpty() ? Platform::PlatformTerms::unlabelledDisk() : label;
}

} // namespace Engine
