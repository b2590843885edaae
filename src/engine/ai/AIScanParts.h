#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AISource.h"
#include "engine/ai/AITool.h"

#include <QList>
#include <QSet>
#include <QString>

// The pieces one AI disk scan hands from step to step.
namespace AICatalog {

// What every tool and source of one scan reads: fixed before the tools are scanned in parallel.
struct ScanContext {
    QString home;
    bool fullDiskAccess = false;
    QSet<QString> claimed; // paths some `paths`, `each` or `ollama` source holds
};

// The items of one source, and the bytes that more than one of them counts.
struct SourceItems {
    QList<AIItem> items;
    qint64 sharedBytes = 0;
};

// The paths that the catalog's sources claim below `home`, so that no `rest` counts them.
QSet<QString> claimedPaths(const QString& home, bool fullDiskAccess);

// The items of one source of `tool`.
SourceItems scanSource(const AISource& source, const AITool& tool, const ScanContext& context);

// The items of the Ollama store in `modelsFolder`: one per model, then one for the blobs no
// model references, with the bytes that models share.
SourceItems scanOllama(const QString& modelsFolder, const AITool& tool);

} // namespace AICatalog
