#include "platform/ProcessReader.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"


#include <dirent.h>
#include <limits>
#include <unistd.h>

namespace Platform::ProcessReader {

namespace {

QByteArray processFile(qint32 pid, const char* name)
{
    return SystemFiles::path("proc/" + QByteArray::number(pid) + '/' + name);
}

qint64 pageSize()
{
    static const qint64 size = [] {
        const long reported = sysconf(_SC_PAGESIZE);
        return reported > 0 ? qint64(reported) : qint64(4096);
    }();
    return size;
}

// The number of kilobytes on a "Name:   1234 kB" line.
std::optional<qint64> kilobytes(QByteArrayView line)
{
    const QList<QByteArrayView> fields = TextFields::words(line);
    if (fields.size() != 3 || fields[2] != "kB")
        return std::nullopt;
    const std::optional<quint64> value = TextFields::unsignedNumber(fields[1]);
    if (!value || *value > quint64(std::numeric_limits<qint64>::max() / 1024))
        return std::nullopt;
    return qint64(*value) * 1024;
}

} // namespace

QList<qint32> ids()
{
    QList<qint32> result;
    DIR* dir = ::opendir(SystemFiles::path("proc").constData());
    if (!dir)
        return result;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<quint64> pid = TextFields::unsignedNumber(entry->d_name);
        if (pid && *pid > 0 && *pid <= quint64(std::numeric_limits<qint32>::max()))
            result.append(qint32(*pid));
    }
    ::closedir(dir);
    return result;
}

std::optional<ProcessStat> stat(qint32 pid)
{
    const std::optional<QByteArray> text = SystemFiles::read(processFile(pid, "stat"), 4096);
    if (!text)
        return std::nullopt;
    // "1234 (name) S 1 ...": the name may itself hold ") (", so the fields start after the last
    // ")". The first of them is field 3 (the state).
    const qsizetype close = text->lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArrayView> fields = TextFields::words(QByteArrayView(*text).sliced(close + 1).trimmed());
    const auto field = [&](int number) -> std::optional<quint64> {
        return number - 3 < fields.size() ? TextFields::unsignedNumber(fields[number - 3]) : std::nullopt;
    };
    const std::optional<quint64> parent = field(4), user = field(14), system = field(15), start = field(22),
                                 resident = field(24);
    if (!parent || !user || !system || !start || !resident)
        return std::nullopt;
    ProcessStat result;
    result.pid = pid;
    result.parent = qint32(*parent);
    result.cpuTicks = *user + *system;
    result.startTicks = *start;
    result.residentBytes = qint64(std::min<quint64>(*resident, quint64(std::numeric_limits<qint64>::max() / pageSize())))
                           * pageSize();
    return result;
}

std::optional<quint32> owner(qint32 pid)
{
    const std::optional<QByteArray> text = SystemFiles::read(processFile(pid, "status"));
    if (!text)
        return std::nullopt;
    for (QByteArrayView line : TextFields::lines(*text)) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArrayView> fields = TextFields::words(line);
        const std::optional<quint64> effective = fields.size() >= 3 ? TextFields::unsignedNumber(fields[2]) : std::nullopt;
        if (effective && *effective <= std::numeric_limits<quint32>::max())
            return quint32(*effective);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> executable(qint32 pid)
{
    const QByteArray link = processFile(pid, "exe");
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target))
        return std::nullopt;
    QByteArrayView path(target, length);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QString::fromUtf8(path);
}

std::optional<qint64> footprint(qint32 pid)
{
    if (const std::optional<QByteArray> rollup = SystemFiles::read(processFile(pid, "smaps_rollup"))) {
        std::optional<qint64> proportional;
        qint64 swapped = 0;
        for (QByteArrayView line : TextFields::lines(*rollup)) {
            if (line.startsWith("Pss:"))
                proportional = kilobytes(line);
            else if (line.startsWith("SwapPss:"))
                swapped = kilobytes(line).value_or(0);
        }
        if (proportional)
            return *proportional + swapped;
    }
    const std::optional<QByteArray> status = SystemFiles::read(processFile(pid, "status"));
    if (!status)
        return std::nullopt;
    for (QByteArrayView line : TextFields::lines(*status)) {
        if (line.startsWith("VmRSS:"))
            return kilobytes(line);
    }
    return std::nullopt;
}

quint64 ticksPerSecond()
{
    static const quint64 ticks = [] {
        const long reported = sysconf(_SC_CLK_TCK);
        return reported > 0 ? quint64(reported) : quint64(100);
    }();
    return ticks;
}

quint64 nanoseconds(quint64 ticks)
{
    return ticks * (1'000'000'000ull / ticksPerSecond());
}

} // namespace Platform::ProcessReader
