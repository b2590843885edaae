/*
 * Holds the scan results, the selection and the running totals, and moves the cycle between its
 * resting phases. Fields are changed first and announced with changed(); sizes and totals that
 * must outlive the program also go to Settings, from which the constructor reads them back.
 * Selection edits and forgetting the scan return early while a scan or clean runs, because those
 * flows work on the same sizes_, selected_ and runStatus_.
 */
#include "app/AppState.h"

#include "engine/clean/CatalogProbes.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Numbers.h"
#include "engine/services/ScheduledScan.h"
#include "engine/services/UsageStats.h"
#include "models/Catalog.h"
#include "platform/Defaults.h"
#include "settings/Settings.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/MonitorStore.h"

#include <QFileInfo>

// A stored total that cannot be turned into a whole number starts at 0. The weekly switch starts
// from whether the job's file exists, not from a stored setting.
AppState::AppState(QObject* parent)
    : QObject(parent)
    , tasks_(Catalog::build(Engine::catalogProbes()))
    , disk_(new DiskStore(this))
    , apps_(new AppsStore(this))
    , ai_(new AIStore(this))
    , monitor_(new MonitorStore(this))
    , projects_(new ProjectsStore(this))
    , duplicates_(new DuplicatesStore(this))
    , account_(new AccountStore(this))
    , destinations_(new DestinationsStore(this))
    , cleanedAllTime_(Numbers::truncated(Settings::shared().cleanedAllTimeBytes()).value_or(0))
    , cleanUps_(Settings::shared().cleanUps())
    , freeSpace_(Engine::freeDiskSpace())
    , totalSpace_(Engine::totalDiskSpace())
    , usedSpace_(Engine::usedDiskSpace())
    , weeklyScanEnabled_(QFileInfo::exists(ScheduledScan::agentPath()))
{
    freeSpaceTimer_ = new QTimer(this);
    freeSpaceTimer_->setInterval(5000);
    // Whole-second accuracy lets the system coalesce the wake-ups.
    freeSpaceTimer_->setTimerType(Qt::VeryCoarseTimer);
    connect(freeSpaceTimer_, &QTimer::timeout, this, &AppState::refreshFreeSpace);
    freeSpaceTimer_->start();

    restoreLastScan();
    UsageStats::opened();
    UsageStats::screen(toRaw(tab_));
    // Each signal with at least 1 byte counts as one clean-up. runClean does not come this way; it
    // calls recordFreed itself.
    connect(&FreedNotifier::shared(), &FreedNotifier::brimwickFreed, this,
            [this](qint64 bytes) { recordFreed(bytes, true); });
}

AppState::~AppState() = default;

void AppState::setTab(AppTab tab)
{
    assign(tab_, tab);
    UsageStats::screen(toRaw(tab));
}

// A task not yet measured reads as 0, the same as one measured empty; only sizes_ tells them
// apart.
qint64 AppState::size(const CleanupTask& task) const
{
    return sizes_.value(task.id, 0);
}

QList<CleanupTask> AppState::tasks(RiskTier tier) const
{
    QList<CleanupTask> result;
    for (const CleanupTask& task : tasks_) {
        if (task.tier == tier)
            result.append(task);
    }
    return result;
}

// Without a tier the whole catalog is summed: sizes of 300 and 200 in one tier and 50 in another
// give 550, or 500 for the first tier alone. Going through tasks_ leaves out restored sizes whose
// id is not in the catalog.
qint64 AppState::totalJunk(std::optional<RiskTier> tier) const
{
    qint64 total = 0;
    for (const CleanupTask& task : tasks_) {
        if (!tier || task.tier == *tier)
            total += size(task);
    }
    return total;
}

qint64 AppState::selectedJunk() const
{
    qint64 total = 0;
    for (const CleanupTask& task : tasks_) {
        if (selected_.contains(task.id))
            total += size(task);
    }
    return total;
}

// A new choice after a finished clean starts the next round, so the last run's statuses are
// dropped. In any other phase nothing happens.
void AppState::leaveDone()
{
    if (phase_ != AppPhase::done)
        return;
    runStatus_.clear();
    assign(phase_, hasScanned_ ? AppPhase::review : AppPhase::idle);
}

void AppState::selectTier(RiskTier tier)
{
    if (isBusy())
        return;
    QSet<QString> ids;
    for (const CleanupTask& task : tasks(tier)) {
        if (sizes_.contains(task.id) && sizes_.value(task.id) > 0)
            ids.insert(task.id);
    }
    // Replaces the whole selection, other tiers included, whereas toggling a tier leaves the other
    // tiers' tasks alone.
    assign(selected_, ids);
    leaveDone();
}

void AppState::toggle(const CleanupTask& task)
{
    if (isBusy() || size(task) <= 0)
        return;
    leaveDone();
    if (selected_.contains(task.id))
        selected_.remove(task.id);
    else
        selected_.insert(task.id);
    emit changed();
}

void AppState::toggle(RiskTier tier)
{
    if (isBusy())
        return;
    leaveDone();
    QSet<QString> candidates;
    for (const CleanupTask& task : tasks(tier)) {
        if (size(task) > 0)
            candidates.insert(task.id);
    }
    // The tier is cleared only when all its non-empty tasks are selected; otherwise the missing
    // ones are added. With A and B as candidates and only A selected, the first call selects both
    // and the second clears both. With no candidates the selection stays as it is.
    if (selected_.contains(candidates))
        selected_.subtract(candidates);
    else
        selected_.unite(candidates);
    emit changed();
}

void AppState::dismissDone()
{
    runStatus_.clear();
    assign(phase_, hasScanned_ ? AppPhase::review : AppPhase::idle);
}

void AppState::resetCleanedCounter()
{
    cleanedAllTime_ = 0;
    cleanUps_ = 0;
    emit changed();
    Settings::shared().forgetCleanedTotals();
}

void AppState::forgetSavedScan()
{
    if (isBusy())
        return;
    sizes_.clear();
    selected_.clear();
    runStatus_.clear();
    hasScanned_ = false;
    lastScan_.reset();
    phase_ = AppPhase::idle;
    emit changed();
    // Without this, restoreLastScan would bring the forgotten scan back at the next start.
    Settings::shared().forgetLastScan();
    disk_->forget();
}

void AppState::refreshFreeSpace()
{
    const qint64 free = Engine::freeDiskSpace();
    const qint64 used = Engine::usedDiskSpace();
    if (free == freeSpace_ && used == usedSpace_)
        return;
    freeSpace_ = free;
    usedSpace_ = used;
    emit changed();
}

// The free space is re-read even when nothing was freed, but the totals move only from 1 byte up.
// Freeing 500 on a total of 1,000 gives 1,500, and one more clean-up if it counts as one.
void AppState::recordFreed(qint64 bytes, bool countsAsCleanUp)
{
    refreshFreeSpace();
    if (bytes < 1)
        return;
    cleanedAllTime_ += bytes;
    if (countsAsCleanUp) {
        cleanUps_ += 1;
        UsageStats::cleanCompleted(bytes);
    }
    emit changed();
    Settings::shared().setCleanedAllTimeBytes(static_cast<double>(cleanedAllTime_));
    Settings::shared().setCleanUps(cleanUps_);
}

void AppState::persistScan()
{
    QVariantMap stored;
    for (auto it = sizes_.cbegin(); it != sizes_.cend(); ++it)
        stored.insert(it.key(), static_cast<double>(it.value()));
    Settings::shared().setLastScan(stored, lastScan_);
}

// All or nothing: a value that is no number, a missing date or a size that cannot be converted
// ends the call before any field is set. The sizes are therefore gathered in a local hash first,
// and sizes_, lastScan_ and hasScanned_ stay in agreement.
void AppState::restoreLastScan()
{
    const auto stored = Settings::shared().lastScanSizes();
    if (!stored)
        return;
    for (const QVariant& value : *stored) {
        if (!Platform::Defaults::isNumber(value))
            return;
    }
    const auto date = Settings::shared().lastScanDate();
    if (!date)
        return;
    QHash<QString, qint64> restored;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        const auto bytes = Numbers::truncated(it.value().toDouble());
        if (!bytes)
            return;
        restored.insert(it.key(), *bytes);
    }
    sizes_ = restored;
    lastScan_ = date;
    hasScanned_ = true;
    phase_ = AppPhase::review;
    emit changed();
}
