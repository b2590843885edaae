#pragma once

#include "engine/monitor/SystemProbe.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The order the process table is shown in.
enum class ProcessSort { cpu, memory };

// The process panel's display rules, as pure functions of the store's table.
namespace ProcessDisplay {

// At most this many groups are shown.
constexpr int shownRows = 9;

QString title();
// The groups shown: greatest first by the sort's key, equal keys by name in code-point order
// (after canonical composition), then in the store's order; at most `shownRows`.
QList<SystemProbe::ProcessGroup> rows(const QList<SystemProbe::ProcessGroup>& processes, ProcessSort sort);
// The CPU percentage that fills a bar: at least one full core.
double cpuScale(const QList<SystemProbe::ProcessGroup>& rows);
// The bytes that fill a memory bar: the largest shown group's memory, or 1 when none has 2 bytes.
double memoryScale(const QList<SystemProbe::ProcessGroup>& rows);
QColor cpuColor(double cpu);
// "×3" for a group of several processes; none for a single one.
std::optional<QString> countText(int count);
QString memoryText(qint64 bytes);
QString commandLineNote();
// What the empty panel says.
QString waitingText(bool paused);
QString footnote();

} // namespace ProcessDisplay
