#include "stores/AIStore.h"

#include "platform/Defaults.h"

AIStore::AIStore(QObject* parent) : QObject(parent), diskScannedAt_(Defaults::date(QStringLiteral("aiDiskScannedAt")))
{
}
