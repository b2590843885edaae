#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "stores/AIStore.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {

// The same entry, not replaced since it was shown; a file also unchanged in length and time.
// A folder's own time moves whenever the tool adds a file to it, so only its identity counts.
bool sameEntry(const Platform::FileStamp& shown, const Platform::FileStamp& now)
{
    if (shown.device != now.device || shown.inode != now.inode || shown.regular != now.regular
        || shown.folder != now.folder)
        return false;
    if (!now.regular)
        return true;
    return shown.length == now.length && shown.modifiedSeconds == now.modifiedSeconds
        && shown.modifiedNanoseconds == now.modifiedNanoseconds;
}

void moveOne(const QString& path, const AIStore::Stamps& shown, AIStore::TrashOutcome& outcome)
{
    const qint64 size = Engine::size({path});
    // A path that is gone is left to the move, which says why in the system's words.
    const std::optional<Platform::FileStamp> now = Platform::fileStamp(path);
    const auto recorded = shown.constFind(path);
    if (now && (recorded == shown.constEnd() || !sameEntry(*recorded, *now))) {
        outcome.lines.append(Outcome::failed(path, QStringLiteral(" \u2014 changed since the scan")).line());
        return;
    }
    const Outcome moved = Engine::trashFile(path);
    if (moved.kind == Outcome::Kind::trashed)
        outcome.freed += size;
    outcome.lines.append(moved.line());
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
    TrashOutcome outcome;
    for (const QString& path : plan)
        moveOne(path, shown, outcome);
    return outcome;
}

AIStore::TrashOutcome AIStore::trash(const QList<AIItem>& items, const QString& home, const Stamps& shown)
{
    TrashOutcome outcome;
    for (const QString& path : AICatalog::trashPlan(items)) {
        if (AICatalog::isSafeToTrash(path, home))
            moveOne(path, shown, outcome);
        else
            outcome.lines.append(
                Outcome::failed(path, QStringLiteral(" \u2014 outside the places AI items are moved from")).line());
    }
    return outcome;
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
    const QPointer<AIStore> self(this);
    QFuture<TrashOutcome> moving = trashLater(items, shown_);
    const TrashOutcome outcome = co_await moving;
    if (!self)
        co_return;
    finishTrash(static_cast<int>(items.size()), outcome);
}

void AIStore::finishTrash(int count, const TrashOutcome& outcome)
{
    ActivityLog& log = ActivityLog::shared();
    log.add(QStringLiteral("[trash] AI usage: ") + QString::number(count)
            + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) + QStringLiteral(", ")
            + Format::bytes(outcome.freed) + QStringLiteral(" moved to Trash"));
    for (const QString& line : outcome.lines)
        log.add(line);
    Engine::reportFreed(outcome.freed);
    const auto failed = std::count_if(outcome.lines.cbegin(), outcome.lines.cend(),
                                      [](const QString& line) { return line.startsWith(QLatin1String("[fail]")); });
    if (failed > 0) {
        trashFailure_ = QString::number(failed) + QStringLiteral(" of ") + QString::number(outcome.lines.size())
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
