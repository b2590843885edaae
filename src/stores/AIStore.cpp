#include "stores/AIStore.h"

#include "app/Settings.h"

AIStore::AIStore(QObject* parent)
    : QObject(parent)
    , diskScannedAt_(Settings::shared().aiDiskScannedAt())
{
}
