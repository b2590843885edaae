#include "platform/GpuUsage.h"
#include "platform/SystemRoot.h"
#include "platform/linux/Nvml.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"

namespace Platform {

namespace {
// "card0", not a connector such as "card0-DP-1".
bool isCard(const QByteArray& name)
{
    return name.startsWith("card") && TextFields::unsignedNumber(QByteArrayView(name).sliced(4)).has_value();
}
} // namespace

QList<double> readGpuBusyPercents()
{
    QList<double> percents;
    const QByteArray folder = SystemFiles::path("sys/class/drm");
    for (const QByteArray& name : SystemFiles::entries(folder)) {
        if (!isCard(name))
            continue;
        if (const std::optional<quint64> busy
            = SystemFiles::readNumber(folder + '/' + name + "/device/gpu_busy_percent"))
            percents.append(double(*busy));
    }
    // The vendor library reads the real hardware, which a fixture tree cannot stand in for.
    if (readsLiveSystem())
        percents.append(Nvml::busyPercents());
    return percents;
}

} // namespace Platform
