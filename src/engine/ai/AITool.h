#pragma once

#include "engine/ai/AISource.h"

#include <QList>
#include <QString>
#include <QStringList>

// One AI tool the program knows: how to recognise it and where it keeps data. The table of
// tools names only the fields a tool has; the others start empty.
struct AITool {
    QString id; // stable key of item ids, process groups and look-ups
    QString name;
    QString symbol; // the platform symbol shown when no application icon is found
    QStringList apps {}; // application bundle names
    QStringList binaries {}; // executable names of its processes
    QStringList pathHints {}; // texts in an executable's path that mark the tool
    QStringList commandHints {}; // texts in a command line that mark the tool
    QList<int> ports {}; // default local TCP ports of its server
    QList<AISource> sources {}; // in scan order

    bool operator==(const AITool&) const = default;
};
