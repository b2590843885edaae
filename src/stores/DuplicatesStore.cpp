#include "stores/DuplicatesStore.h"

#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/TrashEach.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

namespace {

QFuture<QList<DuplicateGroup>> searchLater()
{
    return Background::run([] { return Engine::findDuplicateGroups(Engine::duplicateMinBytes); });
}

} // namespace

DuplicatesStore::DuplicatesStore(QObject* parent)
    : QObject(parent)
{
}

void DuplicatesStore::toggleDup(const QString& path)
{
    if (selectedDups_.contains(path))
        selectedDups_.remove(path);
    else
        selectedDups_.insert(path);
    emit changed();
}

qint64 DuplicatesStore::selectedDupBytes() const
{
    qint64 total = 0;
    for (const DuplicateGroup& group : dupGroups_) {
        for (const LargeFile& file : group.files) {
            if (selectedDups_.contains(file.path))
                total += file.bytes;
        }
    }
    return total;
}

void DuplicatesStore::scanDuplicates()
{
    if (dupScanning_)
        return;
    assign(dupScanning_, true);
    runDuplicateSearch();
}

QCoro::Task<> DuplicatesStore::runDuplicateSearch()
{
    const FlowOwner owner(this);
    QFuture<QList<DuplicateGroup>> searching = searchLater();
    const QList<DuplicateGroup> groups = co_await searching;
    if (owner.gone())
        co_return;
    QSet<QString> copies;
    for (const DuplicateGroup& group : groups) {
        for (qsizetype i = 1; i < group.files.size(); ++i)
            copies.insert(group.files.at(i).path);
    }
    dupGroups_ = groups;
    selectedDups_ = copies;
    dupScanning_ = false;
    dupScanned_ = true;
    emit changed();
}

void DuplicatesStore::trashSelectedDups()
{
    // The ticks as they are now decide which copies each move must leave behind.
    const QSet<QString> ticked = selectedDups_;
    QList<FileActions::Item> chosen;
    for (const DuplicateGroup& group : dupGroups_) {
        for (const LargeFile& file : group.files) {
            if (!ticked.contains(file.path))
                continue;
            FileActions::Item item;
            item.path = file.path;
            item.check = [group, path = file.path, ticked](const Platform::FileStamp& now) {
                return Engine::duplicateStillShown(group, path, now, ticked);
            };
            item.ifMissing = FileActions::IfMissing::changed;
            // Each copy was listed straight from the searched folder it lies in.
            item.root = file.path.left(file.path.lastIndexOf(QLatin1Char('/')));
            chosen.append(item);
        }
    }
    if (chosen.isEmpty())
        return;
    ActivityLog::shared().add(QStringLiteral("\u2014 Moving %1 duplicates to Trash \u2014").arg(chosen.size()));
    assign(dupTrashing_, true);
    runDuplicateTrash(chosen);
}

QCoro::Task<> DuplicatesStore::runDuplicateTrash(QList<FileActions::Item> items)
{
    const FlowOwner owner(this);
    QCoro::Task<QSet<QString>> moving = trashEach(items);
    const QSet<QString> moved = co_await moving;
    if (owner.gone())
        co_return;

    TrashResult result {moved.size(), 0, items.size() - moved.size()};
    QList<DuplicateGroup> remaining;
    QSet<QString> listed;
    for (const DuplicateGroup& group : dupGroups_) {
        DuplicateGroup kept {group.id, {}, group.seen};
        for (const LargeFile& file : group.files) {
            if (moved.contains(file.path))
                result.bytes += file.bytes;
            else
                kept.files.append(file);
        }
        if (kept.files.size() < 2)
            continue;
        for (const LargeFile& file : std::as_const(kept.files))
            listed.insert(file.path);
        remaining.append(kept);
    }
    dupGroups_ = remaining;
    // A group left with one file is no longer listed; a tick on it (a move that failed) would
    // count in the selection without a box to show or clear it.
    selectedDups_.intersect(listed);
    lastDupTrash_ = result;
    dupTrashing_ = false;
    emit changed();
    // The bytes are in the Trash, not freed: the notice only makes the free space be read again.
    Engine::reportFreed(0);
}
