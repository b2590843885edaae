#include "platform/NetworkCounters.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"

namespace Platform {

std::optional<QList<InterfaceCounters>> readNetworkCounters()
{
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/net/dev"), 1024 * 1024);
    if (!text)
        return std::nullopt;
    QList<InterfaceCounters> counters;
    for (QByteArrayView line : TextFields::lines(*text)) {
        // "  eth0: 1234 ...": the name ends at the colon, and large counters leave no blank
        // after it ("eth0:1234"). The two header lines hold no colon before their first "|".
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toByteArray();
        const QList<QByteArrayView> fields = TextFields::words(line.sliced(colon + 1));
        if (name.isEmpty() || name.contains('/') || fields.size() < 16)
            continue;
        const std::optional<quint64> received = TextFields::unsignedNumber(fields[0]);
        const std::optional<quint64> sent = TextFields::unsignedNumber(fields[8]);
        if (!received || !sent)
            continue;
        if (!SystemFiles::exists(SystemFiles::path("sys/class/net/" + name + "/device")))
            continue;
        counters.append({QString::fromUtf8(name), *received, *sent});
    }
    return counters;
}

} // namespace Platform
