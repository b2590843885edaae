/*
 * Takes the user's ticks through to a finished removal. The request methods turn ticked items into
 * a confirmation holding ready targets, or a notice if each application is refused. perform checks
 * again for running applications and hands the rest to runRemoval, which moves them in the
 * background and then updates lists, log, selections and notice from the outcomes. A target's
 * bundlePath tells the two kinds apart throughout: set for an application, empty for leftovers.
 * removing_ is true from perform until the outcomes are processed, and blocks new requests and
 * scans meanwhile.
 */
#include "stores/AppsStore.h"

#include "engine/apps/SurveyContext.h"
#include "engine/apps/Text.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "platform/Executable.h"
#include "platform/PlatformTerms.h"
#include "platform/RunningApplications.h"
#include "stores/FlowOwner.h"
#include "stores/UninstallPlan.h"

#include <QCoro/QCoroFuture>

namespace {

using AppScanner::Text::visible;

constexpr qsizetype kNamesListed = 4;

// Opens with "in total", so it has to follow directly after a byte figure.
const QString kUndoHint = QStringLiteral(" in total. You can put everything back until you empty the Trash.");

// The targets are copied into the task because runRemoval still needs its own list afterwards. The
// argument false means the items are really moved, where the report passes true for a dry run.
QFuture<QList<RemovalOutcome>> removeLater(const QList<RemovalTarget>& targets)
{
    return Background::run([targets] { return AppScanner::removeBatch(targets, false); });
}

} // namespace

// The first reason that applies wins: a running Apple application is reported as made by Apple,
// since quitting it would not help.
std::optional<QString> AppsStore::refusal(const AppInfo& app)
{
    // Lowercased so that an identifier written in mixed case still matches the "com.apple."
    // prefix. The identifier passed to isRunning keeps its original case.
    const QString id = app.bundleID.toLower();
    const std::optional<QString> own = Platform::bundlePath();
    // The path is compared as well, so the running bundle is recognised even if its identifier
    // differs.
    if (id == QLatin1String(Platform::ownBundleIdentifier) || (own && app.path == *own))
        return QStringLiteral("Brimwick cannot uninstall itself.");
    if (id.startsWith(QLatin1String("com.apple.")))
        return visible(app.name) + QStringLiteral(" is made by Apple and stays.");
    if (AppScanner::isRunning(app.bundleID))
        return QStringLiteral("Quit ") + visible(app.name) + QStringLiteral(" first.");
    return std::nullopt;
}

// Five names become the first four plus "1 more"; the last item is then taken off and joined with
// "and". A single name comes back unchanged and an empty list gives an empty string.
QString AppsStore::list(const QStringList& names)
{
    if (names.isEmpty())
        return QString();
    QStringList items = names;
    if (items.size() > kNamesListed) {
        const qsizetype others = items.size() - kNamesListed;
        items = items.mid(0, kNamesListed);
        items.append(QString::number(others) + QStringLiteral(" more"));
    }
    const QString last = items.takeLast();
    if (items.isEmpty())
        return last;
    return items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void AppsStore::setSelectedApps(QSet<QString> paths)
{
    assign(selectedApps_, std::move(paths));
}

void AppsStore::toggleApp(const QString& path)
{
    // The change is made on a copy and published through assign. remove returns false when the
    // path was not ticked, which is the case where it has to be added.
    QSet<QString> selection = selectedApps_;
    if (!selection.remove(path))
        selection.insert(path);
    assign(selectedApps_, std::move(selection));
}

void AppsStore::toggleLeftover(const AppLeftover& leftover)
{
    QSet<QString> selection = selectedLeftovers_;
    if (!selection.remove(leftover.id()))
        selection.insert(leftover.id());
    assign(selectedLeftovers_, std::move(selection));
}

void AppsStore::toggleAllLeftovers()
{
    // Compares counts alone, so it relies on the selection holding no ids of vanished leftovers;
    // scans and removals trim it for that reason. With 2 of 5 ticked, all 5 become ticked; with 5
    // of 5, none stay.
    if (selectedLeftovers_.size() == leftovers_.size()) {
        assign(selectedLeftovers_, QSet<QString>());
        return;
    }
    QSet<QString> all;
    for (const AppLeftover& leftover : leftovers_)
        all.insert(leftover.id());
    assign(selectedLeftovers_, std::move(all));
}

void AppsStore::clearConfirmation()
{
    assign(confirmation_, std::optional<AppRemovalRequest>());
}

void AppsStore::clearNotice()
{
    assign(notice_, std::optional<AppsNotice>());
}

// Builds a confirmation from the ticked applications without moving anything. Refused ones are
// left out of the plan and named at the end of the message, so one running application does not
// hold up the others.
void AppsStore::requestUninstall()
{
    QList<AppInfo> chosen;
    for (const AppInfo& app : apps_) {
        if (selectedApps_.contains(app.path))
            chosen.append(app);
    }
    if (chosen.isEmpty() || removing_)
        return;
    QStringList refusals;
    QList<AppInfo> allowed;
    for (const AppInfo& app : chosen) {
        if (const std::optional<QString> reason = refusal(app))
            refusals.append(*reason);
        else
            allowed.append(app);
    }
    // With nothing left to remove, the reasons are shown as a notice and no confirmation is
    // opened.
    if (allowed.isEmpty()) {
        assign(notice_,
               std::optional(AppsNotice {QUuid::createUuid(), QStringLiteral("Nothing was uninstalled"),
                                         refusals.join(QLatin1Char('\n'))}));
        return;
    }
    QStringList names;
    for (const AppInfo& app : allowed)
        names.append(visible(app.name));
    // The plan also gets the full list, because entries shared with an application that is not
    // being removed have to stay.
    const UninstallPlan plan = planUninstall(allowed, apps_);
    QString message = list(names) + QStringLiteral(" will be moved to the Trash");
    if (plan.files >= 1)
        message += QStringLiteral(" with ") + Format::counted(plan.files, QStringLiteral("file"))
            + QStringLiteral(" from ~/Library");
    message += QStringLiteral(", ") + Format::bytes(plan.bytes) + kUndoHint;
    for (const QString& paragraph : plan.staying)
        message += QStringLiteral("\n\n") + paragraph;
    // Each refusal is a full sentence with its own full stop, so a space is enough between them.
    if (!refusals.isEmpty())
        message += QStringLiteral("\n\nLeft alone: ") + refusals.join(QLatin1Char(' '));
    const QString title = QStringLiteral("Uninstall ") + Format::counted(allowed.size(), QStringLiteral("app")) + '?';
    assign(confirmation_, std::optional(AppRemovalRequest {QUuid::createUuid(), title, message, plan.targets}));
}

void AppsStore::requestTrashLeftovers()
{
    QList<AppLeftover> chosen;
    for (const AppLeftover& leftover : leftovers_) {
        if (selectedLeftovers_.contains(leftover.id()))
            chosen.append(leftover);
    }
    if (chosen.isEmpty() || removing_)
        return;
    QStringList names;
    qint64 files = 0;
    qint64 bytes = 0;
    QList<RemovalTarget> targets;
    for (const AppLeftover& leftover : chosen) {
        names.append(visible(leftover.name));
        files += leftover.paths.size();
        bytes += leftover.bytes;
        // The name goes in unescaped, unlike the one for the message: runRemoval compares it with
        // the stored leftover to find the row to drop.
        targets.append({leftover.name, std::nullopt, leftover.paths, leftover.bytes, leftover.scanned, {}, {}});
    }
    const QString title = QStringLiteral("Move leftovers of ") + Format::counted(chosen.size(), QStringLiteral("app"))
        + QStringLiteral(" to the Trash?");
    const QString message = Format::counted(files, QStringLiteral("file")) + QStringLiteral(" left in ~/Library by ")
        + list(names) + QStringLiteral(", ") + Format::bytes(bytes) + kUndoHint;
    assign(confirmation_, std::optional(AppRemovalRequest {QUuid::createUuid(), title, message, targets}));
}

// Starts the confirmed removal. If each target is skipped below, an empty batch still runs, so
// that the problems reach the user through the same ending.
void AppsStore::perform(const AppRemovalRequest& request)
{
    if (removing_)
        return;
    QStringList problems;
    QList<RemovalTarget> kept;
    for (const RemovalTarget& target : request.targets) {
        if (target.bundlePath) {
            // An application may have been started while the confirmation was open, so the check
            // made for the request is repeated here. A bundle no longer in the list is passed on
            // without it.
            const auto app = std::find_if(apps_.cbegin(), apps_.cend(),
                                          [&target](const AppInfo& info) { return info.path == *target.bundlePath; });
            if (app != apps_.cend() && AppScanner::isRunning(app->bundleID)) {
                problems.append(QStringLiteral("Quit ") + visible(app->name) + QStringLiteral(" first."));
                continue;
            }
        }
        kept.append(target);
    }
    // Set before the coroutine starts, so that a second call cannot start another removal.
    assign(removing_, true);
    runRemoval(std::move(kept), std::move(problems));
}

QCoro::Task<> AppsStore::runRemoval(QList<RemovalTarget> targets, QStringList problems)
{
    const FlowOwner owner(this);
    QFuture<QList<RemovalOutcome>> removing = removeLater(targets);
    const QList<RemovalOutcome> outcomes = co_await removing;
    // Asked before any member is used, because the store may have been destroyed during the wait.
    if (owner.gone()) {
        // The moves were made: the log keeps their lines with no store left to show the rest.
        for (const RemovalOutcome& outcome : outcomes) {
            for (const Outcome& moved : outcome.outcomes)
                ActivityLog::shared().add(moved.line());
        }
        co_return;
    }
    qint64 freed = 0;
    QList<Removed> removed;
    // Outcomes are matched to targets by position, so the batch has to return one outcome per
    // target in the same order.
    for (qsizetype at = 0; at < targets.size(); ++at) {
        const RemovalTarget& target = targets.at(at);
        const RemovalOutcome& outcome = outcomes.at(at);
        for (const Outcome& moved : outcome.outcomes)
            ActivityLog::shared().add(moved.line());
        freed += outcome.freed;
        const QString summary = QStringLiteral(": ") + Format::counted(outcome.movedCount, QStringLiteral("item"))
            + QStringLiteral(" moved to Trash, ") + Format::bytes(outcome.freed);
        // The row and its tick go once the bundle itself has moved, even if some library files
        // failed; those failures are still reported below.
        if (target.bundlePath && outcome.bundleMoved) {
            const QString path = *target.bundlePath;
            QList<AppInfo> remaining = apps_;
            remaining.removeIf([&path](const AppInfo& app) { return app.path == path; });
            assign(apps_, std::move(remaining));
            QSet<QString> selection = selectedApps_;
            selection.remove(path);
            assign(selectedApps_, std::move(selection));
            ActivityLog::shared().add(QStringLiteral("[apps] Uninstalled ") + visible(target.name) + summary);
            removed.append({visible(target.name), true, outcome.movedCount, outcome.freed});
        } else if (target.bundlePath) {
            // The bundle stayed, so the application keeps its row and tick and gets no entry among
            // the removed.
            problems.append(visible(target.name)
                            + QStringLiteral(" could not be moved to the Trash. Apps installed by ")
                            + Platform::PlatformTerms::appStore()
                            + QStringLiteral(" or an installer can belong to the system. Its files in ~/Library were "
                                             "left in place."));
        } else {
            ActivityLog::shared().add(QStringLiteral("[apps] Leftovers of ") + visible(target.name) + summary);
            removed.append({visible(target.name), false, outcome.movedCount, outcome.freed});
            // What did move is logged and recorded either way, but the row goes only when nothing
            // failed. Otherwise it stays until the scan at the end measures what is left.
            if (outcome.failures.isEmpty()) {
                QList<AppLeftover> remaining = leftovers_;
                // A target carries no leftover id, so the row is found by its name together with
                // its paths.
                remaining.removeIf([&target](const AppLeftover& leftover) {
                    return leftover.name == target.name && leftover.paths == target.files;
                });
                assign(leftovers_, std::move(remaining));
            }
        }
        problems += outcome.failures;
    }
    // Drops the ticks of leftovers that have just gone, which toggleAllLeftovers depends on when
    // it compares counts.
    QSet<QString> ids;
    for (const AppLeftover& leftover : leftovers_)
        ids.insert(leftover.id());
    assign(selectedLeftovers_, QSet<QString>(selectedLeftovers_).intersect(ids));
    if (freed > 0)
        Engine::reportFreed(freed);
    // Set before the end of the removal is published, so the screen finds them with it.
    removed_ = removed;
    // The problems include those perform passed in, so a batch that moved fully still counts as
    // incomplete if a running application was skipped.
    removedAll_ = problems.isEmpty();
    assign(removing_, false);
    if (!problems.isEmpty()) {
        assign(notice_,
               std::optional(AppsNotice {QUuid::createUuid(), QStringLiteral("Some things stayed where they were"),
                                         problems.join(QLatin1Char('\n'))}));
        // Reads the disk again, since after a partial removal the listed sizes may no longer hold.
        // It has to come after removing_ is cleared, because scan returns at once while a removal
        // runs.
        scan();
    }
}
