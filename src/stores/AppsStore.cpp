/*
 * Runs the applications scan and keeps its results in the store. The scan goes in stages: a
 * background survey finds what exists, then applications are sized and enter the list one by one,
 * then leftovers are sized and published as a whole. Selections are trimmed to what is still
 * listed before the scan is declared finished. The store may be destroyed while a stage is
 * awaited, so after each wait the coroutine asks its FlowOwner before it touches a member again.
 */
#include "stores/AppsStore.h"

#include "engine/common/Background.h"
#include "engine/apps/AppSurvey.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "platform/StandardStreams.h"
#include "stores/AppsReport.h"
#include "stores/FlowOwner.h"
#include "stores/InParallel.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

// The sizing commands run at once: each is a `du`, and more of them only compete for the disk.
constexpr int kSizingLimit = 4;

QFuture<AppSurvey> surveyLater(bool fullDiskAccess)
{
    return Background::run([fullDiskAccess] { return AppScanner::survey(fullDiskAccess); });
}

AppInfo measuredApp(const AppSurvey::App& entry)
{
    return AppScanner::measure(entry.app, entry.files, entry.byIdentifier);
}

// The size comes from the recorded scan of the paths, so it has to be read before that scan is
// moved into the result. The scan stays with the leftover and later goes into its removal target.
AppLeftover sizedLeftover(const LeftoverCandidate& candidate)
{
    ScannedPaths scanned = AppScanner::scanPaths(candidate.paths);
    const qint64 bytes = AppScanner::recordedBytes(scanned, candidate.paths);
    return {candidate.name, candidate.bundleID, candidate.paths, bytes, candidate.lastSeen, std::move(scanned)};
}

} // namespace

AppsStore::AppsStore(QObject* parent)
    : QObject(parent)
{
}

qint64 AppsStore::totalBytes() const
{
    qint64 total = 0;
    for (const AppInfo& app : apps_)
        total += app.bytes;
    return total;
}

qint64 AppsStore::leftoverBytes() const
{
    qint64 total = 0;
    for (const AppLeftover& leftover : leftovers_)
        total += leftover.bytes;
    return total;
}

// Walks the list and not the selection, so a ticked path that is no longer listed adds nothing.
qint64 AppsStore::selectedAppBytes() const
{
    qint64 total = 0;
    for (const AppInfo& app : apps_) {
        if (selectedApps_.contains(app.path))
            total += app.bytes;
    }
    return total;
}

void AppsStore::scan()
{
    if (scanning_ || removing_)
        return;
    // Set before the coroutine starts, so a second call made during the survey returns at the
    // guard above.
    assign(scanning_, true);
    assign(sized_, 0);
    assign(found_, 0);
    // Read once per scan: the survey and the printed report then speak of the same access.
    assign(fullDiskAccess_, Engine::hasFullDiskAccess());
    runScan(fullDiskAccess_);
}

QCoro::Task<> AppsStore::runScan(bool fullDiskAccess)
{
    const FlowOwner owner(this);
    QFuture<AppSurvey> surveying = surveyLater(fullDiskAccess);
    const AppSurvey survey = co_await surveying;
    if (owner.gone())
        co_return;

    // Applications that have vanished leave the list at once. Those still present keep their
    // earlier figures until their new measurement arrives, so a rescan does not empty the screen.
    QSet<QString> surveyed;
    for (const AppSurvey::App& entry : survey.apps)
        surveyed.insert(entry.app.path);
    QList<AppInfo> kept = apps_;
    kept.removeIf([&surveyed](const AppInfo& app) { return !surveyed.contains(app.path); });
    assign(apps_, std::move(kept));
    assign(found_, int(survey.apps.size()));

    // Each measurement goes straight into its place in the list, and sized_ counts towards found_
    // as progress.
    QFuture<void> sizingApps = inParallel(this, survey.apps, kSizingLimit, measuredApp, [this](const AppInfo& info) {
        upsert(info);
        assign(sized_, sized_ + 1);
    });
    co_await sizingApps;
    if (owner.gone())
        co_return;

    QList<AppLeftover> found;
    QFuture<void> sizingLeftovers
        = inParallel(this, survey.leftovers, kSizingLimit, sizedLeftover, [&found](const AppLeftover& leftover) {
              // Leftovers that take no space are dropped. The others gather in a local list, so
              // the previous leftovers stay on show until the new ones are complete.
              if (leftover.bytes > 0)
                  found.append(leftover);
          });
    co_await sizingLeftovers;
    if (owner.gone())
        co_return;
    std::stable_sort(found.begin(), found.end(),
                     [](const AppLeftover& a, const AppLeftover& b) { return a.bytes > b.bytes; });
    assign(leftovers_, std::move(found));

    // Ticks survive a rescan only for applications that are still listed and not protected.
    QSet<QString> allowed;
    for (const AppInfo& app : apps_) {
        if (!app.isProtected())
            allowed.insert(app.path);
    }
    // Works on a copy because intersect changes the set it is called on, and the new value has to
    // go through assign.
    assign(selectedApps_, QSet<QString>(selectedApps_).intersect(allowed));
    QSet<QString> ids;
    for (const AppLeftover& leftover : leftovers_)
        ids.insert(leftover.id());
    assign(selectedLeftovers_, QSet<QString>(selectedLeftovers_).intersect(ids));

    assign(lastScanned_, std::optional(QDateTime::currentDateTimeUtc()));
    assign(scanned_, true);
    assign(scanning_, false);
    if (printsReport_)
        printReport(survey.skipped);
}

// Replaces the entry with the same path, or adds one, keeping the list by size descending. The
// place is in front of the first smaller entry: with 900, 500 and 100 listed, a new 500 goes in
// front of 100, after its equal. When nothing is smaller it goes to the end.
void AppsStore::upsert(const AppInfo& info)
{
    QList<AppInfo> ordered = apps_;
    ordered.removeIf([&info](const AppInfo& app) { return app.path == info.path; });
    const auto before
        = std::find_if(ordered.begin(), ordered.end(), [&info](const AppInfo& app) { return app.bytes < info.bytes; });
    ordered.insert(before, info);
    assign(apps_, std::move(ordered));
}

void AppsStore::printReport(const QStringList& skipped) const
{
    const QStringList lines
        = AppsReport::lines(apps_, leftovers_, fullDiskAccess_, skipped, QDateTime::currentDateTimeUtc());
    // Flushed at once: the process keeps running, and a pipe would otherwise hold the report back.
    Platform::writeStandardOutput((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}
