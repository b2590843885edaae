#pragma once

#include "engine/monitor/FootprintCache.h"
#include "engine/monitor/SystemProbe.h"

#include <QList>
#include <QMap>
#include <QString>

// Turning the running totals of a process pass into the rows the monitor shows.
namespace ProcessTable {

// One process counted in a group (its start time in clock ticks after boot).
using Member = FootprintCache::Process;

// The running total of one group during a pass.
struct Total {
    QString name;
    std::optional<QString> appPath;
    int count = 0;
    double cpu = 0; // percent of one core
    QList<Member> members;
};

// Keyed by group id; the map's order makes every pass decide the same way.
using Totals = QMap<QString, Total>;

// Each "clone:" group joins the application group of the same name (the first one, in id
// order), adding its count, CPU and processes; a clone without one stays a row of its own.
void mergeClones(Totals& totals);

// The rows worth showing: the 12 busiest groups by CPU, then those of the 12 largest by memory
// not already listed (12 to 24 rows). `memory` of each group is taken as the rank here.
QList<SystemProbe::ProcessGroup> leaders(const QList<SystemProbe::ProcessGroup>& groups);

// The ids of the 12 largest groups by memory that `rows` does not list: the ones that come in
// first when shown rows turn out smaller than their resident memory made them look.
QStringList nextByMemory(const QList<SystemProbe::ProcessGroup>& groups, const QList<SystemProbe::ProcessGroup>& rows);

} // namespace ProcessTable
