#pragma once

#include "engine/ai/AIKind.h"
#include "engine/ai/AITool.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One thing of an AI tool that the user can review and move to the Trash: a model, a group
// of caches or a block of the tool's own data.
struct AIItem {
    QString id; // the tool id, ":", then the first path (or ":orphans:" and the models folder)
    QString toolID;
    QString name;
    AIKind kind = AIKind::cache;
    qint64 bytes = 0;
    int files = 0; // counted up to 10,000
    std::optional<QDateTime> date; // when the data was made, for models only
    QStringList paths; // moving all of them to the Trash removes the item
    std::optional<QString> ollamaDir; // one Ollama model: the store that holds its manifest and blobs
    QMap<QString, qint64> blobs; // one Ollama model: blob path to size
    // Set on every item of an Ollama store one of whose manifests could not be read: any blob
    // may be that manifest's, so the store's models release no blob and its orphaned downloads
    // stay where they are.
    bool unreadableStore = false;
    // The real folders, outside the real AI home, that its paths lie in when they are reached
    // through a link, in the order of its paths, each once. Filled when the scan is recorded.
    QStringList linkedFolders;

    // The first path, or "" when there is none.
    QString location() const;
    // Whether the user may tick it for the Trash: every item but the orphaned downloads of a
    // store marked unreadable.
    bool canBeTicked() const;

    bool operator==(const AIItem&) const = default;
};

// What one tool holds on disk.
struct AIToolUsage {
    AITool tool;
    QList<AIItem> items; // largest first
    qint64 sharedBytes = 0; // counted in more than one item (Ollama blobs that models share)

    // The tool's footprint: every item, shared bytes once.
    qint64 bytes() const;
    // The items of one kind; shared bytes are model blobs, so they come off `models` only.
    qint64 bytes(AIKind kind) const;
};

// The result of one AI disk scan.
struct AIDiskScan {
    QList<AIToolUsage> tools; // largest first
    QStringList needsAccess; // names of installed tools whose data needs Full Disk Access, in catalog order
};
