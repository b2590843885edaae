#pragma once

#include "engine/ai/AICatalog.h"
#include "engine/ai/AIProcesses.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

// Process tables written by hand, for the rules that classify and group processes.
namespace ProcessTables {

using Proc = AILiveSampler::Proc;
using Table = AILiveSampler::Table;

// A process as a reading gives it: its tool from its executable, no marks yet.
inline Proc proc(qint32 pid, qint32 parent, const QString& path, qint64 memory = 0, double cpu = 0)
{
    Proc process;
    process.pid = pid;
    process.parent = parent;
    process.path = path;
    process.name = path.section(QLatin1Char('/'), -1);
    process.memory = memory;
    process.cpu = cpu;
    process.tool = AICatalog::toolIndex(path);
    return process;
}

inline Table table(const QList<Proc>& processes)
{
    AILiveSampler::Table result;
    for (const Proc& process : processes)
        result.insert(process.pid, process);
    return result;
}

inline int toolIndex(const QString& id)
{
    const QList<AITool>& tools = AICatalog::tools();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        if (tools[i].id == id)
            return int(i);
    }
    ADD_FAILURE() << "no tool " << id.toStdString();
    return -1;
}

// Classifies with these command lines (a process without one has an empty list).
inline void classify(AILiveSampler::Table& table, const QHash<qint32, QStringList>& commands)
{
    AILiveSampler::classify(table, [&commands](const Proc& process) { return commands.value(process.pid); });
}

} // namespace ProcessTables
