/*
 * Moves the ticked items to the Trash and records beforehand how their paths looked, so that a
 * path changed since the scan stays. trashSelected() starts a coroutine that runs trash() in the
 * background with a copy of the last scan's record, then logs the outcomes and updates the store.
 * trash() moves plain paths and manifests first, and only then the blobs that are no longer
 * referenced. Both rounds go through moveAll(), which gives one outcome per path in the order
 * given, and trash() relies on that order to put its results together.
 */
#include "engine/ai/AICatalog.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/FileActions.h"
#include "engine/common/Format.h"
#include "engine/common/PathNames.h"
#include "platform/RealPath.h"
#include "stores/AIStore.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

namespace {

const QString kOutside = QStringLiteral(" \u2014 outside the places AI items are moved from");
const QString kKept = QStringLiteral(" (kept: a model may still use it)");

using Refusal = std::function<std::optional<QString>(const QString&)>;

// One planned path, checked against the stamp the scan recorded for it (a path never recorded
// is never the one shown), walked to from the real folder the scan found it in. A path that is
// gone fails in the system's words.
FileActions::Item moveOf(const QString& path, const AIStore::Shown& shown, const QString& realHome)
{
    FileActions::Item item;
    item.path = path;
    const auto recorded = shown.constFind(path);
    if (recorded == shown.constEnd()) {
        // The item still goes to the executor with a check that has no stamp, so the path gets an
        // outcome like the others.
        item.check = FileActions::sameAsRecorded(std::nullopt);
        return FileActions::reachedThroughRealParent(item, realHome);
    }
    item.check = FileActions::sameAsRecorded(recorded->stamp);
    return FileActions::reachedThrough(item, recorded->realParent, realHome);
}

// The paths in order: those `refusal` names fail with its text, the others move in one run of
// the executor, from the real AI home `home`. One outcome per path, in the paths' order.
AIStore::TrashOutcome moveAll(const QStringList& paths, const AIStore::Shown& shown, const QString& home,
                              const Refusal& refusal)
{
    // If the home cannot be resolved, the path as given is used.
    const QString realHome = Platform::realPath(home).value_or(home);
    QList<FileActions::Item> items;
    // `refusal` is asked again in the loop below and must answer the same both times, or the
    // outcomes would be matched to the wrong paths.
    for (const QString& path : paths) {
        if (!refusal(path))
            items.append(moveOf(path, shown, realHome));
    }
    // Every item has an outcome: none is passed over.
    const FileActions::Report report = FileActions::run(items);
    AIStore::TrashOutcome outcome;
    qsizetype next = 0;
    for (const QString& path : paths) {
        if (const std::optional<QString> refused = refusal(path)) {
            outcome.outcomes.append(Outcome::failed(path, *refused));
            continue;
        }
        // `next` moves on only for paths that were not refused. With A, B, C and B refused, the
        // report holds A and C: A takes index 0, B gets a failure, C takes index 1.
        const Outcome& moved = report.outcomes.at(next++);
        outcome.freed += report.movedBytes.value(moved.path);
        outcome.outcomes.append(moved);
    }
    return outcome;
}

// Of the blobs the store's moved manifests released, those no manifest on the disk references
// now; none when a manifest there cannot be read.
QSet<QString> releasedNow(const AICatalog::PlannedStore& store, const QSet<QString>& movedManifests)
{
    QSet<QString> released;
    for (const QString& manifest : store.manifests) {
        if (movedManifests.contains(manifest))
            released.unite(store.releasedBy.value(manifest));
    }
    // With nothing released there is no need to read the manifests on the disk.
    if (released.isEmpty())
        return released;
    // Read after the manifests have moved, so those no longer count. A blob shared by two models
    // stays while the other model's manifest is still there.
    const std::optional<QSet<QString>> referenced = AICatalog::referencedBlobs(AICatalog::ollamaModels(store.folder));
    // An empty set keeps every blob of this store: an unreadable manifest might reference any of
    // them.
    if (!referenced)
        return {};
    return released.subtract(*referenced);
}

void logTrash(int count, const AIStore::TrashOutcome& outcome)
{
    ActivityLog& log = ActivityLog::shared();
    log.add(QStringLiteral("[trash] AI usage: ") + QString::number(count)
            + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) + QStringLiteral(", ")
            + Format::bytes(outcome.freed) + QStringLiteral(" moved to Trash"));
    for (const Outcome& moved : outcome.outcomes)
        log.add(moved.line());
}

QFuture<AIStore::TrashOutcome> trashLater(const QList<AIItem>& items, const AIStore::Shown& shown)
{
    // The job holds its own copies, so a scan applied meanwhile does not change the record this
    // run checks against.
    return Background::run([items, shown] { return AIStore::trash(items, AIStore::home(), shown); });
}

} // namespace

QList<AIItem> AIStore::bulkItems(const AIToolUsage& usage)
{
    QList<AIItem> items;
    for (const AIItem& item : usage.items) {
        if (item.kind != AIKind::appData && item.canBeTicked())
            items.append(item);
    }
    return items;
}

QStringList AIStore::plan(const QList<AIItem>& items, const QString& home)
{
    QStringList safe;
    // Unsafe paths are dropped without a trace here, whereas trash() makes the same test and
    // reports them as failed.
    for (const QString& path : AICatalog::trashPlan(items)) {
        if (AICatalog::isSafeToTrash(path, home))
            safe.append(path);
    }
    return safe;
}

AIStore::TrashOutcome AIStore::moveToTrash(const QStringList& plan, const Shown& shown)
{
    // Nothing is refused at this point: a list made by plan() has already had its unsafe paths
    // taken out.
    return moveAll(plan, shown, home(), [](const QString&) { return std::nullopt; });
}

AIStore::TrashOutcome AIStore::trash(const QList<AIItem>& items, const QString& home, const Shown& shown)
{
    const Refusal refusal = [&home](const QString& path) -> std::optional<QString> {
        if (AICatalog::isSafeToTrash(path, home))
            return std::nullopt;
        return kOutside;
    };
    const AICatalog::PlannedMoves plan = AICatalog::plannedMoves(items);

    // A blob may go only once the manifest that used it has: a manifest that stays (refused,
    // changed since the scan, pulled again) keeps its whole model on the disk.
    QStringList first = plan.plain;
    // Plain paths come first, then the manifests store by store. The code below finds outcomes by
    // this position.
    for (const AICatalog::PlannedStore& store : plan.stores)
        first += store.manifests;
    const TrashOutcome firstMoves = moveAll(first, shown, home, refusal);
    QSet<QString> movedManifests;
    // Skips the plain paths' outcomes: with 2 plain paths and 3 manifests, the manifests are at 2
    // to 4. Only a manifest whose outcome is `trashed` lets its blobs go.
    for (const Outcome& outcome : firstMoves.outcomes.mid(plan.plain.size())) {
        if (outcome.kind == Outcome::Kind::trashed)
            movedManifests.insert(outcome.path);
    }
    QList<QSet<QString>> released;
    QStringList blobs;
    for (const AICatalog::PlannedStore& store : plan.stores) {
        // One set is added per store, even an empty one, so that index s means the same store in
        // `released` and in plan.stores.
        released.append(releasedNow(store, movedManifests));
        // Walks the planned list, not the set, because a QSet has no fixed order and the outcomes
        // are matched by position later.
        for (const QString& blob : store.blobs) {
            if (released.last().contains(blob))
                blobs.append(blob);
        }
    }
    const TrashOutcome secondMoves = moveAll(blobs, shown, home, refusal);

    // The outcomes in the plan's order.
    TrashOutcome outcome;
    outcome.freed = firstMoves.freed + secondMoves.freed;
    // Despite its name, this iterator passes over the plain outcomes first, then the manifests.
    auto manifestOutcome = firstMoves.outcomes.cbegin();
    auto blobOutcome = secondMoves.outcomes.cbegin();
    for (qsizetype i = 0; i < plan.plain.size(); ++i)
        outcome.outcomes.append(*manifestOutcome++);
    for (qsizetype s = 0; s < plan.stores.size(); ++s) {
        const AICatalog::PlannedStore& store = plan.stores.at(s);
        for (qsizetype i = 0; i < store.manifests.size(); ++i)
            outcome.outcomes.append(*manifestOutcome++);
        // The blob iterator advances only for released blobs, the same test that filled `blobs`.
        // With B1 released and B2 not, B1 takes the single outcome of the second round and B2 is
        // reported as skipped.
        for (const QString& blob : store.blobs)
            outcome.outcomes.append(released.at(s).contains(blob) ? *blobOutcome++ : Outcome::skipped(blob, kKept));
    }
    return outcome;
}

AIStore::Shown AIStore::record(const QStringList& paths)
{
    Shown shown;
    QHash<QString, QString> realFolders; // each parent resolved once
    for (const QString& path : paths) {
        const auto stamp = Platform::fileStamp(path);
        // A path without a stamp is left out, and moveOf() then treats it as never recorded.
        if (!stamp)
            continue;
        // The parent is resolved, not the path itself, so a path that is a link is not followed to
        // its target.
        const QString parent = Engine::PathNames::parentOf(path);
        auto real = realFolders.constFind(parent);
        if (real == realFolders.constEnd())
            real = realFolders.insert(parent, Platform::realPath(parent).value_or(parent));
        shown.insert(path, {*stamp, *real});
    }
    return shown;
}

AIStore::Shown AIStore::record(QList<AIToolUsage>& tools, const QString& home)
{
    QStringList paths;
    for (const AIToolUsage& usage : tools) {
        // Blobs are recorded too, since the second round checks them against the same record. Only
        // item.paths count for the linked folders below.
        for (const AIItem& item : usage.items)
            paths += item.paths + item.blobs.keys();
    }
    const Shown shown = record(paths);
    const QString realHome = Platform::realPath(home).value_or(home);
    // The closing slash keeps a sibling from passing as inside: /home/ab does not start with
    // /home/a/. A root home already ends in one and gets no second.
    const QString inside = realHome.endsWith(QLatin1Char('/')) ? realHome : realHome + QLatin1Char('/');
    for (AIToolUsage& usage : tools) {
        for (AIItem& item : usage.items) {
            for (const QString& path : item.paths) {
                const auto recorded = shown.constFind(path);
                if (recorded == shown.constEnd())
                    continue;
                const QString& folder = recorded->realParent;
                if (folder != realHome && !folder.startsWith(inside) && !item.linkedFolders.contains(folder))
                    item.linkedFolders.append(folder);
            }
        }
    }
    return shown;
}

void AIStore::trashSelected()
{
    const QList<AIItem> items = selectedItems();
    if (items.isEmpty() || trashing_)
        return;
    // Set before changed() so that listeners see the run as started and a second call returns
    // early.
    trashing_ = true;
    emit changed();
    runTrash(items);
}

QCoro::Task<> AIStore::runTrash(QList<AIItem> items)
{
    const FlowOwner owner(this);
    QFuture<TrashOutcome> moving = trashLater(items, shown_);
    const TrashOutcome outcome = co_await moving;
    // The moves were made: the log keeps their lines also with no store left to show the rest.
    logTrash(static_cast<int>(items.size()), outcome);
    if (owner.gone())
        co_return;
    finishTrash(items.size(), outcome);
}

void AIStore::finishTrash(qsizetype items, const TrashOutcome& outcome)
{
    Engine::reportFreed(outcome.freed);
    // Skipped blobs do not count as failures: one failed and two skipped among five outcomes reads
    // "1 of 5".
    const auto failed = std::count_if(outcome.outcomes.cbegin(), outcome.outcomes.cend(),
                                      [](const Outcome& moved) { return moved.kind == Outcome::Kind::failed; });
    if (failed > 0) {
        trashFailure_ = QString::number(failed) + QStringLiteral(" of ") + QString::number(outcome.outcomes.size())
            + QStringLiteral(" could not be moved to the Trash. The Log lists each one.");
    }
    // `items` counts what was ticked and `failed` counts paths, so `failed` can be the larger.
    lastTrash_ = {items, outcome.freed, failed};
    selection_.clear();
    trashing_ = false;
    emit changed();
    // A scan already running may have read folders before the moves, so another is noted as wanted
    // instead of being started on top of it.
    if (diskScanning_)
        rescanWanted_ = true;
    else
        scanDisk();
}
