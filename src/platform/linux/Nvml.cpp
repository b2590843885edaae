#include "platform/linux/Nvml.h"

#include <dlfcn.h>

#include <mutex>

namespace Platform::Nvml {

namespace {

// The few entry points used, declared from the library's documented interface: every call
// returns 0 on success, a device is an opaque handle.
using Result = int;
using Device = void*;
struct Utilization {
    unsigned int gpu;
    unsigned int memory;
};

struct Library {
    Result (*deviceCount)(unsigned int*) = nullptr;
    Result (*deviceAt)(unsigned int, Device*) = nullptr;
    Result (*utilization)(Device, Utilization*) = nullptr;
    bool ready = false;
};

const Library& library()
{
    static Library loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        void* handle = dlopen("libnvidia-ml.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        const auto init = reinterpret_cast<Result (*)()>(dlsym(handle, "nvmlInit_v2"));
        loaded.deviceCount = reinterpret_cast<Result (*)(unsigned int*)>(dlsym(handle, "nvmlDeviceGetCount_v2"));
        loaded.deviceAt
            = reinterpret_cast<Result (*)(unsigned int, Device*)>(dlsym(handle, "nvmlDeviceGetHandleByIndex_v2"));
        loaded.utilization
            = reinterpret_cast<Result (*)(Device, Utilization*)>(dlsym(handle, "nvmlDeviceGetUtilizationRates"));
        // The library stays loaded for the life of the process: its handles are used on every sample.
        loaded.ready = init && loaded.deviceCount && loaded.deviceAt && loaded.utilization && init() == 0;
    });
    return loaded;
}

} // namespace

QList<double> busyPercents()
{
    QList<double> percents;
    const Library& nvml = library();
    unsigned int count = 0;
    if (!nvml.ready || nvml.deviceCount(&count) != 0)
        return percents;
    for (unsigned int i = 0; i < count; ++i) {
        Device device = nullptr;
        Utilization rates {};
        if (nvml.deviceAt(i, &device) == 0 && nvml.utilization(device, &rates) == 0)
            percents.append(rates.gpu);
    }
    return percents;
}

} // namespace Platform::Nvml
