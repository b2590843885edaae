/*
 * Turns the kernel's text files under proc into numbers for processor times, boot time, load,
 * memory and memory pressure. Each reader fetches its file through SystemFiles, splits it with
 * TextFields and keeps no state between calls. A file that cannot be read gives no value, except
 * for the memory figures, where the result comes back as it was first made.
 */
#include "platform/KernelCounters.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"

#include <limits>

namespace Platform {

using namespace TextFields;

std::optional<CpuTimes> readCpuTimes()
{
    // The first line is all that is wanted; the rest (one line per core, interrupt counts)
    // can run to many kilobytes.
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/stat"), 4096);
    if (!text)
        return std::nullopt;
    const QList<QByteArrayView> all = lines(*text);
    if (all.isEmpty())
        return std::nullopt;
    const QList<QByteArrayView> fields = words(all.first());
    // Kernels before 2.6.11 had no steal column; every kernel since has at least eight.
    if (fields.size() < 9 || fields[0] != "cpu")
        return std::nullopt;
    // The label "cpu" is word 0, so column i is word i + 1 and nine words are needed. Further
    // columns are ignored.
    std::array<quint64, 8> values {};
    for (int i = 0; i < 8; ++i) {
        const std::optional<quint64> value = unsignedNumber(fields[i + 1]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    // Filled by position: the order of the members of CpuTimes must match the order of the
    // columns.
    return CpuTimes {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]};
}

std::optional<qint64> readBootSeconds()
{
    // The "btime" line comes after the per-core and interrupt lines, so this needs a far larger
    // bound than readCpuTimes.
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/stat"), 4 * 1024 * 1024);
    if (!text)
        return std::nullopt;
    for (QByteArrayView line : lines(*text)) {
        const QList<QByteArrayView> fields = words(line);
        if (fields.size() == 2 && fields[0] == "btime") {
            bool ok = false;
            const qint64 seconds = fields[1].toLongLong(&ok);
            return ok ? std::optional(seconds) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::array<double, 3>> readLoadAverage()
{
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/loadavg"), 4096);
    if (!text)
        return std::nullopt;
    // value(0) gives an empty view when there are no lines, so an empty file fails the size check
    // below instead of being indexed.
    const QList<QByteArrayView> fields = words(lines(*text).value(0));
    if (fields.size() < 3)
        return std::nullopt;
    // From "0.52 0.58 0.59 1/467 12345" the first three words are taken; one that is not a number
    // discards the whole result.
    std::array<double, 3> averages {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> value = decimal(fields[i]);
        if (!value)
            return std::nullopt;
        averages[i] = *value;
    }
    return averages;
}

MemoryInfo readMemoryInfo()
{
    MemoryInfo info;
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/meminfo"));
    if (!text)
        return info;
    for (QByteArrayView line : lines(*text)) {
        const QList<QByteArrayView> fields = words(line);
        // "MemTotal:       16314248 kB"
        if (fields.size() != 3 || fields[2] != "kB")
            continue;
        // Points at the member that the line fills, or at nothing for the many other lines.
        std::optional<qint64>* slot = fields[0] == "MemTotal:" ? &info.total
            : fields[0] == "MemAvailable:"                     ? &info.available
            : fields[0] == "SwapTotal:"                        ? &info.swapTotal
            : fields[0] == "SwapFree:"                         ? &info.swapFree
                                                               : nullptr;
        const std::optional<quint64> kilobytes = unsignedNumber(fields[1]);
        // The bound keeps the multiplication within qint64. For example, 16314248 kB becomes
        // 16705789952 bytes; a larger figure than fits leaves the member as it was.
        if (slot && kilobytes && *kilobytes <= quint64(std::numeric_limits<qint64>::max() / 1024))
            *slot = qint64(*kilobytes) * 1024;
    }
    return info;
}

std::optional<PressureAverages> readMemoryPressure()
{
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path("proc/pressure/memory"), 4096);
    if (!text)
        return std::nullopt;
    PressureAverages averages;
    for (QByteArrayView line : lines(*text)) {
        // "some avg10=0.00 avg60=0.00 avg300=0.00 total=0"
        const QList<QByteArrayView> fields = words(line);
        if (fields.size() < 2 || !fields[1].startsWith("avg10="))
            continue;
        // "avg10=" is six characters long, so "avg10=0.25" leaves "0.25". The averages over longer
        // times are not read.
        const std::optional<double> value = decimal(fields[1].sliced(6));
        if (fields[0] == "some")
            averages.some = value;
        else if (fields[0] == "full")
            averages.full = value;
    }
    return averages;
}

} // namespace Platform
