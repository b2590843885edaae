#include "engine/ai/AICatalog.h"
#include "engine/ai/AIFileFacts.h"
#include "engine/ai/AIPaths.h"
#include "engine/ai/AIScanParts.h"

namespace AICatalog {

SourceItems scanOllama(const QString& modelsFolder, const AITool& tool)
{
    const OllamaStore store = ollamaModels(modelsFolder);
    SourceItems result;
    QMap<QString, qint64> referenced; // every blob some model uses, once
    qint64 blobsPerModel = 0; // every model's blobs, shared ones as often as they are used
    for (const OllamaModel& model : store.models) {
        qint64 blobBytes = 0;
        for (auto blob = model.blobs.cbegin(); blob != model.blobs.cend(); ++blob) {
            if (!referenced.contains(blob.key()))
                referenced.insert(blob.key(), blob.value());
            blobBytes += blob.value();
        }
        blobsPerModel += blobBytes;

        AIItem item;
        item.id = tool.id + QLatin1Char(':') + model.manifest;
        item.toolID = tool.id;
        item.name = model.name;
        item.kind = AIKind::models;
        item.bytes = fileSize(model.manifest).value_or(0) + blobBytes;
        item.files = static_cast<int>(model.blobs.size()) + 1;
        item.date = created(model.manifest);
        item.paths = {model.manifest};
        item.ollamaDir = modelsFolder;
        item.blobs = model.blobs;
        item.unreadableStore = store.unreadableManifest;
        result.items.append(item);
    }
    qint64 referencedBytes = 0;
    for (const qint64 size : referenced)
        referencedBytes += size;
    result.sharedBytes = blobsPerModel - referencedBytes;

    // Blob files no model names are left over from downloads that never finished. When some
    // manifest could not be read, its model's blobs look the same: they are still counted
    // here, so the store's size is whole, but the item is marked and cannot be ticked.
    QStringList orphans;
    qint64 orphanBytes = 0;
    for (const QString& blob : entries(modelsFolder + QStringLiteral("/blobs"), 1)) {
        if (referenced.contains(blob))
            continue;
        orphans.append(blob);
        orphanBytes += fileSize(blob).value_or(0);
    }
    if (orphanBytes >= 1) {
        AIItem item;
        item.id = tool.id + QStringLiteral(":orphans:") + modelsFolder;
        item.toolID = tool.id;
        item.name = QStringLiteral("Unfinished and orphaned downloads");
        item.kind = AIKind::cache;
        item.bytes = orphanBytes;
        item.files = static_cast<int>(orphans.size());
        item.paths = orphans;
        item.unreadableStore = store.unreadableManifest;
        result.items.append(item);
    }
    return result;
}

} // namespace AICatalog
