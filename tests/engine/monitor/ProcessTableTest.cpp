#include "engine/monitor/ProcessTable.h"

#include <gtest/gtest.h>

using SystemProbe::ProcessGroup;

namespace {

ProcessTable::Total total(const QString& name, std::optional<QString> appPath, int count, double cpu, qint32 firstPid)
{
    ProcessTable::Total result {name, std::move(appPath), count, cpu, {}};
    for (int i = 0; i < count; ++i)
        result.members.append({firstPid + i, 1, 1000});
    return result;
}

QStringList ids(const QList<ProcessGroup>& rows)
{
    QStringList result;
    for (const ProcessGroup& row : rows)
        result.append(row.id);
    return result;
}

} // namespace

TEST(ProcessTable, ClonesJoinTheApplicationOfTheSameName)
{
    ProcessTable::Totals totals;
    totals.insert("/Applications/Foo.app", total("Foo", "/Applications/Foo.app", 2, 10, 100));
    totals.insert("clone:Foo", total("Foo", std::nullopt, 3, 5, 200));
    totals.insert("clone:Bar", total("Bar", std::nullopt, 1, 1, 300));
    totals.insert("cli:Bar", total("Bar", std::nullopt, 1, 1, 400)); // same name, but no application
    ProcessTable::mergeClones(totals);

    EXPECT_EQ(totals.keys(), (QStringList {"/Applications/Foo.app", "cli:Bar", "clone:Bar"}));
    const ProcessTable::Total& foo = totals["/Applications/Foo.app"];
    EXPECT_EQ(foo.count, 5);
    EXPECT_EQ(foo.cpu, 15);
    EXPECT_EQ(foo.members.size(), 5);
    EXPECT_EQ(totals["clone:Bar"].appPath, std::nullopt);
}

TEST(ProcessTable, BusiestTwelveThenLargestTwelveNotListedYetThenTheNextByMemory)
{
    // 30 groups: g0..g29 with CPU rising and memory falling, so the two orders are disjoint.
    QList<ProcessGroup> groups;
    for (int i = 0; i < 30; ++i)
        groups.append({QStringLiteral("g%1").arg(i), "n", std::nullopt, 1, double(i), qint64(1000 - i)});
    QStringList expected;
    for (int i = 29; i >= 18; --i)
        expected.append(QStringLiteral("g%1").arg(i));
    for (int i = 0; i <= 11; ++i)
        expected.append(QStringLiteral("g%1").arg(i));
    const QList<ProcessGroup> rows = ProcessTable::leaders(groups);
    EXPECT_EQ(ids(rows), expected);
    // Next by memory: the largest not shown, largest first; every group after g17 is shown.
    EXPECT_EQ(ProcessTable::nextByMemory(groups, rows), (QStringList {"g12", "g13", "g14", "g15", "g16", "g17"}));

    // When the busiest are also the largest, only 12 rows remain.
    for (ProcessGroup& group : groups)
        group.memory = qint64(group.cpu * 10);
    EXPECT_EQ(ProcessTable::leaders(groups).size(), 12);

    // Fewer than 12 groups: all of them, each once.
    EXPECT_EQ(ids(ProcessTable::leaders(groups.first(3))), (QStringList {"g2", "g1", "g0"}));
    EXPECT_TRUE(ProcessTable::leaders({}).isEmpty());
}
