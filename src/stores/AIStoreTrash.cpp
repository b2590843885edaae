#include "engine/ai/AICatalog.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/FileActions.h"
#include "engine/common/Format.h"
#include "platform/RealPath.h"
#include "stores/AIStore.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

namespace {

// One planned path, checked against the stamp the scan recorded for it (a path never recorded
// is never the one shown). A path that is gone fails in the system's words.
FileActions::Item moveOf(const QString& path, const AIStore::Stamps& shown, const QString& realHome)
{
    FileActions::Item item;
    item.path = path;
    const auto recorded = shown.constFind(path);
    item.check = FileActions::sameAsRecorded(recorded == shown.constEnd() ? std::nullopt : std::optional(*recorded));
    return FileActions::reachedThroughRealParent(item, realHome);
}

// The planned paths in order: those `refusal` names fail with its text, the others move in one
// run of the executor, from the real AI home `home`.
AIStore::TrashOutcome moveAll(const QStringList& plan, const AIStore::Stamps& shown, const QString& home,
                              const std::function<std::optional<QString>(const QString&)>& refusal)
{
    const QString realHome = Platform::realPath(home).value_or(home);
    QList<FileActions::Item> items;
    for (const QString& path : plan) {
        if (!refusal(path))
            items.append(moveOf(path, shown, realHome));
    }
    // Every item has an outcome: none is passed over.
    const FileActions::Report report = FileActions::run(items);
    AIStore::TrashOutcome outcome;
    qsizetype next = 0;
    for (const QString& path : plan) {
        if (const std::optional<QString> refused = refusal(path)) {
            outcome.outcomes.append(Outcome::failed(path, *refused));
            continue;
        }
        const Outcome& moved = report.outcomes.at(next++);
        outcome.freed += report.movedBytes.value(moved.path);
        outcome.outcomes.append(moved);
    }
    return outcome;
}

QFuture<AIStore::TrashOutcome> trashLater(const QList<AIItem>& items, const AIStore::Stamps& shown)
{
    return Background::run([items, shown] { return AIStore::trash(items, AIStore::home(), shown); });
}

} // namespace

QList<AIItem> AIStore::bulkItems(const AIToolUsage& usage)
{
    QList<AIItem> items;
    for (const AIItem& item : usage.items) {
        if (item.kind != AIKind::appData)
            items.append(item);
    }
    return items;
}

QStringList AIStore::plan(const QList<AIItem>& items, const QString& home)
{
    QStringList safe;
    for (const QString& path : AICatalog::trashPlan(items)) {
        if (AICatalog::isSafeToTrash(path, home))
            safe.append(path);
    }
    return safe;
}

AIStore::TrashOutcome AIStore::moveToTrash(const QStringList& plan, const Stamps& shown)
{
    return moveAll(plan, shown, home(), [](const QString&) { return std::nullopt; });
}

AIStore::TrashOutcome AIStore::trash(const QList<AIItem>& items, const QString& home, const Stamps& shown)
{
    return moveAll(AICatalog::trashPlan(items), shown, home, [&home](const QString& path) -> std::optional<QString> {
        if (AICatalog::isSafeToTrash(path, home))
            return std::nullopt;
        return QStringLiteral(" \u2014 outside the places AI items are moved from");
    });
}

AIStore::Stamps AIStore::stampsOf(const QList<AIToolUsage>& tools)
{
    Stamps stamps;
    const auto record = [&stamps](const QString& path) {
        if (const auto stamp = Platform::fileStamp(path))
            stamps.insert(path, *stamp);
    };
    for (const AIToolUsage& usage : tools) {
        for (const AIItem& item : usage.items) {
            for (const QString& path : item.paths)
                record(path);
            for (auto blob = item.blobs.cbegin(); blob != item.blobs.cend(); ++blob)
                record(blob.key());
        }
    }
    return stamps;
}

void AIStore::trashSelected()
{
    const QList<AIItem> items = selectedItems();
    if (items.isEmpty() || trashing_)
        return;
    trashing_ = true;
    emit changed();
    runTrash(items);
}

QCoro::Task<> AIStore::runTrash(QList<AIItem> items)
{
    const FlowOwner owner(this);
    QFuture<TrashOutcome> moving = trashLater(items, shown_);
    const TrashOutcome outcome = co_await moving;
    if (owner.gone())
        co_return;
    finishTrash(static_cast<int>(items.size()), outcome);
}

void AIStore::finishTrash(int count, const TrashOutcome& outcome)
{
    ActivityLog& log = ActivityLog::shared();
    log.add(QStringLiteral("[trash] AI usage: ") + QString::number(count)
            + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) + QStringLiteral(", ")
            + Format::bytes(outcome.freed) + QStringLiteral(" moved to Trash"));
    for (const Outcome& moved : outcome.outcomes)
        log.add(moved.line());
    Engine::reportFreed(outcome.freed);
    const auto failed = std::count_if(outcome.outcomes.cbegin(), outcome.outcomes.cend(),
                                      [](const Outcome& moved) { return moved.kind == Outcome::Kind::failed; });
    if (failed > 0) {
        trashFailure_ = QString::number(failed) + QStringLiteral(" of ") + QString::number(outcome.outcomes.size())
            + QStringLiteral(" could not be moved to the Trash. The Log lists each one.");
    }
    selection_.clear();
    trashing_ = false;
    emit changed();
    if (diskScanning_)
        rescanWanted_ = true;
    else
        scanDisk();
}
