/*
 * Turns the store's process groups into what the panel shows: a sorted, shortened list, the scales
 * its bars are measured against, and the texts around them. Control starts at rows(); cpuScale and
 * memoryScale are meant to take its result, so that bars relate to the groups on screen and not to
 * ones cut off.
 */
#include "ui/screens/monitor/ProcessDisplay.h"

#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"

#include <algorithm>

namespace ProcessDisplay {

namespace {

// Names compared by code point, not by UTF-16 unit, so characters beyond the first plane sort
// after every other.
bool nameBefore(const QString& a, const QString& b)
{
    // Letter case counts, as plain code points are compared: "Zed" (U+005A) comes before "app"
    // (U+0061).
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

QString title()
{
    return QStringLiteral("Apps and processes · Top %1").arg(shownRows);
}

QList<SystemProbe::ProcessGroup> rows(const QList<SystemProbe::ProcessGroup>& processes, ProcessSort sort)
{
    QList<SystemProbe::ProcessGroup> sorted = processes;
    // The whole copy is sorted before the cut, since cutting first could lose the busiest group.
    // By CPU, "b" at 40, "a" at 40 and "c" at 70 come out as c, a, b.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [sort](const SystemProbe::ProcessGroup& a, const SystemProbe::ProcessGroup& b) {
                         if (sort == ProcessSort::cpu && a.cpu != b.cpu)
                             return a.cpu > b.cpu;
                         if (sort == ProcessSort::memory && a.memory != b.memory)
                             return a.memory > b.memory;
                         return nameBefore(a.name, b.name);
                     });
    if (sorted.size() > shownRows)
        sorted.resize(shownRows);
    return sorted;
}

double cpuScale(const QList<SystemProbe::ProcessGroup>& rows)
{
    double busiest = 0;
    for (const SystemProbe::ProcessGroup& row : rows)
        busiest = std::max(busiest, row.cpu);
    // A busiest group at 40 gives 100, so its bar fills to 0.4; one at 250 gives 250, and a group
    // at 50 then fills to 0.2. An empty list gives 100.
    return std::max(100.0, busiest);
}

double memoryScale(const QList<SystemProbe::ProcessGroup>& rows)
{
    qint64 largest = 0;
    for (const SystemProbe::ProcessGroup& row : rows)
        largest = std::max(largest, row.memory);
    // Callers divide by this, so it must not be 0: with no rows, or with all of them at 0 bytes,
    // it is 1.
    return largest < 2 ? 1.0 : static_cast<double>(largest);
}

QColor cpuColor(double cpu)
{
    return cpu >= 50 ? Theme::amber : Theme::accent;
}

std::optional<QString> countText(int count)
{
    if (count < 2)
        return std::nullopt;
    return QStringLiteral("×%1").arg(count);
}

QString memoryText(qint64 bytes)
{
    return Format::memory(bytes);
}

QString commandLineNote()
{
    return QStringLiteral("Command-line process");
}

QString waitingText(bool paused)
{
    return paused ? QStringLiteral("Paused") : QStringLiteral("Reading processes\u2026");
}

QString footnote()
{
    return Platform::PlatformTerms::operatingSystem()
        + QStringLiteral(" keeps free memory busy with caches, so high memory use is normal; memory pressure is the "
                         "number that matters.");
}

} // namespace ProcessDisplay
