/*
 * Turns chosen AI items into the paths to move, and estimates how many bytes that frees. Model
 * items are grouped by store, because several models may share a blob, which goes only when no
 * remaining model uses it. plannedMoves reads each store again through ollamaModels, while
 * freedBytes works from the blob lists the items already carry. Both rely on releasedBlobs, so
 * estimate and plan follow the same sharing rule.
 */
#include "engine/ai/AICatalog.h"

#include "engine/common/PathDisplay.h"

#include <algorithm>

namespace AICatalog {

namespace {

// Must stay the same text that scanOllama puts between the tool's id and the store folder.
const QLatin1String kOrphansMark(":orphans:");

// What no AI item may be, however it was found: folders that hold far more than one tool's data.
const QSet<QString>& protectedFolders()
{
    // Paths are relative to the home folder and matched exactly, so "Library/Caches" is refused
    // while a folder inside it is not.
    static const QSet<QString> folders {
        QStringLiteral("Library"),
        QStringLiteral("Library/Application Support"),
        QStringLiteral("Library/Caches"),
        QStringLiteral("Library/Containers"),
        QStringLiteral("Library/Group Containers"),
        QStringLiteral("Library/Logs"),
        QStringLiteral("Library/Preferences"),
        QStringLiteral(".cache"),
        QStringLiteral(".config"),
        QStringLiteral(".local"),
        QStringLiteral(".local/share"),
        QStringLiteral(".docker"),
        QStringLiteral("Documents"),
        QStringLiteral("Desktop"),
        QStringLiteral("Downloads"),
        QStringLiteral("Applications"),
    };
    return folders;
}

QStringList sorted(QStringList list)
{
    // Sets give their values in no fixed order; sorting makes equal selections produce equal
    // plans.
    std::sort(list.begin(), list.end());
    return list;
}

QList<ModelPair> pairsOf(const OllamaStore& store)
{
    QList<ModelPair> pairs;
    for (const OllamaModel& model : store.models)
        pairs.append({model.manifest, model.blobs});
    return pairs;
}

// The store folder of the item of a store's unfinished and orphaned downloads.
std::optional<QString> orphansFolder(const AIItem& item)
{
    // With the id "t:orphans:/m" the result is "/m". The ollamaDir test keeps out a model item
    // whose manifest path happens to contain the mark.
    const qsizetype at = item.id.indexOf(kOrphansMark);
    if (at < 0 || item.ollamaDir)
        return std::nullopt;
    return item.id.mid(at + kOrphansMark.size());
}

// The orphans that are still orphans now: none when a manifest of the store cannot be read
// (its blobs look just like orphans), and none that a model pulled since the scan references.
QStringList stillOrphaned(const AIItem& item, const OllamaStore& store)
{
    // Only filters the paths found by the scan; blobs orphaned later are not added.
    const std::optional<QSet<QString>> referenced = referencedBlobs(store);
    if (!referenced)
        return {};
    QStringList paths;
    for (const QString& path : item.paths) {
        if (!referenced->contains(path))
            paths.append(path);
    }
    return paths;
}

} // namespace

std::optional<QSet<QString>> referencedBlobs(const OllamaStore& store)
{
    // Nothing means "unknown", unlike an empty set, which means that no model uses a blob.
    if (store.unreadableManifest)
        return std::nullopt;
    QSet<QString> referenced;
    for (const OllamaModel& model : store.models) {
        for (auto blob = model.blobs.cbegin(); blob != model.blobs.cend(); ++blob)
            referenced.insert(blob.key());
    }
    return referenced;
}

QMap<QString, qint64> releasedBlobs(const QSet<QString>& removing, const QList<ModelPair>& models)
{
    // The kept blobs must be complete before any is released, since a later model may share one.
    // With A using x (5) and y (3), and B using x and z (2), removing A releases only y; removing
    // both releases x, y and z, with x once.
    QSet<QString> kept;
    for (const ModelPair& pair : models) {
        if (removing.contains(pair.manifest))
            continue;
        for (auto blob = pair.blobs.cbegin(); blob != pair.blobs.cend(); ++blob)
            kept.insert(blob.key());
    }
    QMap<QString, qint64> released;
    for (const ModelPair& pair : models) {
        if (!removing.contains(pair.manifest))
            continue;
        for (auto blob = pair.blobs.cbegin(); blob != pair.blobs.cend(); ++blob) {
            if (!kept.contains(blob.key()))
                released.insert(blob.key(), blob.value());
        }
    }
    return released;
}

QStringList PlannedMoves::paths() const
{
    // Manifests come before their store's blobs, so a mover that follows this order and stops
    // midway leaves unused blobs rather than a model lacking some.
    QStringList all = plain;
    for (const PlannedStore& store : stores)
        all += store.manifests + store.blobs;
    return all;
}

PlannedMoves plannedMoves(const QList<AIItem>& items)
{
    PlannedMoves plan;
    QMap<QString, QSet<QString>> manifestsByStore; // ordered by the store's folder
    // Each store's manifests are read once, however many of its items are chosen.
    QHash<QString, OllamaStore> read;
    // The reference points into the hash and may dangle after the next insertion, so use it before
    // asking for another store.
    const auto storeAt = [&read](const QString& folder) -> const OllamaStore& {
        auto found = read.constFind(folder);
        if (found == read.constEnd())
            found = read.insert(folder, ollamaModels(folder));
        return *found;
    };
    for (const AIItem& item : items) {
        if (!item.canBeTicked())
            continue;
        if (item.ollamaDir) {
            QSet<QString>& manifests = manifestsByStore[*item.ollamaDir];
            for (const QString& path : item.paths)
                manifests.insert(path);
        } else if (const auto folder = orphansFolder(item)) {
            plan.plain.append(stillOrphaned(item, storeAt(*folder)));
        } else {
            plan.plain.append(item.paths);
        }
    }
    for (auto group = manifestsByStore.cbegin(); group != manifestsByStore.cend(); ++group) {
        PlannedStore store;
        store.folder = group.key();
        store.manifests = sorted(group.value().values());
        // The same cached reading serves the store's orphans item, so a blob counts either as
        // orphaned or as referenced, and no path is planned twice.
        const OllamaStore& models = storeAt(group.key());
        // A manifest that cannot be read may use any blob: releasing one could break its model.
        if (!models.unreadableManifest) {
            const QMap<QString, qint64> released = releasedBlobs(group.value(), pairsOf(models));
            store.blobs = sorted(released.keys());
            for (const OllamaModel& model : models.models) {
                if (!group.value().contains(model.manifest))
                    continue;
                // A blob shared by two removed models is listed under both, though store.blobs
                // holds it once.
                QSet<QString>& own = store.releasedBy[model.manifest];
                for (auto blob = model.blobs.cbegin(); blob != model.blobs.cend(); ++blob) {
                    if (released.contains(blob.key()))
                        own.insert(blob.key());
                }
            }
        }
        plan.stores.append(store);
    }
    return plan;
}

QStringList trashPlan(const QList<AIItem>& items)
{
    return plannedMoves(items).paths();
}

qint64 freedBytes(const QList<AIItem>& selected, const QList<AIItem>& among)
{
    qint64 total = 0;
    QSet<QString> removing;
    for (const AIItem& item : selected) {
        if (!item.ollamaDir) {
            total += item.bytes;
            continue;
        }
        qint64 blobBytes = 0;
        for (const qint64 size : item.blobs)
            blobBytes += size;
        // Leaves the manifest's own size: 1010 bytes with blobs of 600 and 400 add 10 here. The
        // blobs are added below, once each and only if released.
        total += item.bytes - blobBytes;
        // A store with a manifest that could not be read releases no blob when it is planned.
        if (!item.paths.isEmpty() && !item.unreadableStore)
            removing.insert(item.paths.first());
    }
    if (removing.isEmpty())
        return total;
    // `among` has to include the models that stay, or their shared blobs would count as freed.
    // Blob keys are full paths, so different stores do not mix.
    QList<ModelPair> pairs;
    for (const AIItem& item : among) {
        if (item.ollamaDir && !item.paths.isEmpty())
            pairs.append({item.paths.first(), item.blobs});
    }
    for (const qint64 size : releasedBlobs(removing, pairs))
        total += size;
    return total;
}

bool isSafeToTrash(const QString& path, const QString& home)
{
    const QString standardHome = Engine::standardized(home);
    const QString standardPath = Engine::standardized(path);
    // The closing slash stops "/Users/ab" from passing as inside "/Users/a".
    const QString prefix = standardHome.endsWith(QLatin1Char('/')) ? standardHome : standardHome + QLatin1Char('/');
    // An empty home would make the prefix "/", which every absolute path starts with.
    if (standardHome.isEmpty() || !standardPath.startsWith(prefix))
        return false;
    const QString rest = standardPath.mid(prefix.size());
    return !rest.isEmpty() && !protectedFolders().contains(rest);
}

} // namespace AICatalog
