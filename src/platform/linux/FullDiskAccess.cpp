#include "platform/FullDiskAccess.h"

#include <atomic>

namespace Platform {

namespace {
// 0: no override, 1: granted, 2: refused. Atomic because probes run on worker threads.
std::atomic<int> forced {0};
} // namespace

bool fullDiskAccessGranted()
{
    const int value = forced.load();
    return value == 0 || value == 1;
}

void setFullDiskAccessForTesting(std::optional<bool> granted)
{
    forced.store(!granted ? 0 : (*granted ? 1 : 2));
}

} // namespace Platform
