#include "stores/ProjectsStore.h"

#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/PathNames.h"
#include "engine/common/TrashEach.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

void log(const QString& line)
{
    ActivityLog::shared().add(line);
}

// A project's name in a banner, on one line whatever the folder is called.
QString shownName(const ProjectInfo& project)
{
    return Engine::displayPath(project.name);
}

// The engine's lines, indented under the action's banner.
void logIndented(const QStringList& lines)
{
    for (const QString& line : lines)
        log(QStringLiteral("    ") + line);
}

// The background steps of the flows (see Background::run for why they are named futures).
QFuture<QStringList> discoverLater(const ProjectSteps& steps)
{
    return Background::run([discover = steps.discover] { return discover(); });
}

QFuture<ProjectInfo> measureLater(const ProjectSteps& steps, const QString& path)
{
    return Background::run([measure = steps.measure, path] { return measure(path); });
}

QFuture<QList<Outcome>> cleanLater(const ProjectSteps& steps, const ProjectInfo& project)
{
    return Background::run([clean = steps.clean, project] { return clean(project); });
}

QFuture<PushResult> pushLater(const ProjectSteps& steps, const ProjectInfo& project)
{
    return Background::run([push = steps.push, project] { return push(project); });
}

QFuture<ArchiveResult> archiveLater(const ProjectSteps& steps, const ProjectInfo& project,
                                    const CloudDestination& destination)
{
    return Background::run([archive = steps.archive, project, destination] { return archive(project, destination); });
}

// The move of an archived project folder to the Trash, reached from the folder holding it, only
// while the folder is still what the zip holds.
FileActions::Item projectMove(const QString& path, const std::optional<ArchiveFingerprint>& fingerprint)
{
    FileActions::Item item;
    item.path = path;
    item.check = Engine::unchangedSinceArchived(path, fingerprint);
    item.ifMissing = FileActions::IfMissing::changed;
    item.whenChanged = QStringLiteral("changed since it was archived");
    const QString folder = Engine::PathNames::withoutTrailingSlashes(path);
    item.root = folder.left(qMax<qsizetype>(1, folder.lastIndexOf(QLatin1Char('/'))));
    return item;
}

void sortBySize(QList<ProjectInfo>& projects)
{
    std::stable_sort(projects.begin(), projects.end(),
                     [](const ProjectInfo& a, const ProjectInfo& b) { return a.totalBytes > b.totalBytes; });
}

// At most this many projects are measured at once during a scan.
constexpr qsizetype kProjectsMeasuredAhead = 4;

// The alert after a failed archive, by what failed.
QString archiveAlert(ArchiveResult::Failure failure, const ProjectInfo& project, const CloudDestination& destination)
{
    const QString failed = QStringLiteral("Archiving to ") + destination.name + QStringLiteral(" failed \u2014 ");
    switch (failure) {
    case ArchiveResult::Failure::unreadable:
        return failed + QStringLiteral("Brimwick could not read all of ") + project.name
            + QStringLiteral(". The Log names what it could not read.");
    case ArchiveResult::Failure::changed:
        return failed + project.name + QStringLiteral(" changed since the scan. Scan again, then archive it.");
    case ArchiveResult::Failure::none:
    case ArchiveResult::Failure::destination:
        break;
    }
    return failed
        + QStringLiteral("Brimwick may not have permission to write there. Grant access in Settings \u2192 Backup "
                         "Destinations.");
}

const QString kPushFallback = QStringLiteral("Push failed \u2014 see the Log for details.");

// The alert after a failed push: the message of its last failed step, or the fallback.
QString pushAlert(const QList<Outcome>& outcomes)
{
    for (auto it = outcomes.crbegin(); it != outcomes.crend(); ++it) {
        if (it->kind == Outcome::Kind::failed)
            return it->message();
    }
    return kPushFallback;
}

} // namespace

ProjectsStore::ProjectsStore(QObject* parent)
    : QObject(parent)
{
}

void ProjectsStore::scanProjects()
{
    if (projectsScanning_)
        return;
    assign(projectsScanning_, true);
    runProjectScan();
}

QCoro::Task<> ProjectsStore::runProjectScan()
{
    const FlowOwner owner(this);
    const ProjectSteps steps = projectSteps_;
    QFuture<QStringList> discovering = discoverLater(steps);
    const QStringList roots = co_await discovering;
    if (owner.gone())
        co_return;
    // Nothing found leaves the earlier list as it was. A few projects are measured ahead on the
    // pool, but each joins the list in the order discovery gave, one row at a time, so rows of
    // equal size keep that order.
    QList<QFuture<ProjectInfo>> ahead;
    qsizetype started = 0;
    QList<ProjectInfo> found;
    while (found.size() < roots.size()) {
        while (started < roots.size() && ahead.size() < kProjectsMeasuredAhead)
            ahead.append(measureLater(steps, roots.at(started++)));
        QFuture<ProjectInfo> measuring = ahead.takeFirst();
        const ProjectInfo measured = co_await measuring;
        if (owner.gone())
            co_return;
        found.append(measured);
        QList<ProjectInfo> shown = found;
        sortBySize(shown);
        assign(projects_, shown);
    }
    projectsScanned_ = true;
    assign(projectsScanning_, false);
}

void ProjectsStore::cleanProject(const ProjectInfo& project)
{
    if (projectCleaning_.contains(project.path))
        return;
    projectCleaning_.insert(project.path);
    emit changed();
    log(QStringLiteral("\u2014 Cleaning project ") + shownName(project) + QStringLiteral(" \u2014"));
    runProjectClean(project);
}

QCoro::Task<> ProjectsStore::runProjectClean(ProjectInfo project)
{
    const FlowOwner owner(this);
    const ProjectSteps steps = projectSteps_;
    QFuture<QList<Outcome>> cleaning = cleanLater(steps, project);
    const QList<Outcome> outcomes = co_await cleaning;
    logIndented(linesOf(outcomes));
    if (owner.gone())
        co_return;
    // Measured again, so the row carries the folders as they are now: one refused as changed
    // since the scan goes at the next clean.
    QFuture<ProjectInfo> measuring = measureLater(steps, project.path);
    const ProjectInfo measured = co_await measuring;
    if (owner.gone())
        co_return;
    // The row keeps its place, also when it is now smaller than the rows below it.
    const auto row = std::find_if(projects_.begin(), projects_.end(),
                                  [&](const ProjectInfo& p) { return p.path == project.path; });
    if (row != projects_.end())
        *row = measured;
    projectCleaning_.remove(project.path);
    emit changed();
    // Freed, but not counted as a clean-up: the notice only makes the free space be read again.
    Engine::reportFreed(0);
}

void ProjectsStore::pushProjectToGitHub(const ProjectInfo& project)
{
    if (projectActivity_.contains(project.path))
        return;
    projectActivity_.insert(project.path, QStringLiteral("Pushing\u2026"));
    emit changed();
    log(QStringLiteral("\u2014 Pushing ") + shownName(project) + QStringLiteral(" to GitHub \u2014"));
    runProjectPush(project);
}

QCoro::Task<> ProjectsStore::runProjectPush(ProjectInfo project)
{
    const FlowOwner owner(this);
    QFuture<PushResult> pushing = pushLater(projectSteps_, project);
    const PushResult result = co_await pushing;
    logIndented(linesOf(result.outcomes));
    log(result.ok ? QStringLiteral("\u2014 ") + shownName(project) + QStringLiteral(" is on GitHub \u2014")
                  : QStringLiteral("\u2014 Push failed, see log \u2014"));
    if (owner.gone())
        co_return;
    projectActivity_.remove(project.path);
    if (!result.ok)
        actionAlert_ = pushAlert(result.outcomes);
    emit changed();
}

void ProjectsStore::archiveProject(const ProjectInfo& project, const CloudDestination& destination)
{
    if (projectActivity_.contains(project.path))
        return;
    projectActivity_.insert(project.path, QStringLiteral("Archiving\u2026"));
    emit changed();
    log(QStringLiteral("\u2014 Archiving ") + shownName(project) + QStringLiteral(" to ") + destination.name
        + QStringLiteral(" \u2014"));
    runProjectArchive(project, destination);
}

QCoro::Task<> ProjectsStore::runProjectArchive(ProjectInfo project, CloudDestination destination)
{
    const FlowOwner owner(this);
    QFuture<ArchiveResult> archiving = archiveLater(projectSteps_, project, destination);
    const ArchiveResult archived = co_await archiving;
    logIndented(linesOf(archived.outcomes));
    if (owner.gone())
        co_return;
    projectActivity_.remove(project.path);
    archiveFingerprints_.remove(project.path);
    if (archived.zipPath) {
        // The follow-up offers to move the folder to the Trash, which then goes only while the
        // folder is what was zipped; never when the zip lies inside it.
        if (!archived.insideProject && archived.fingerprint) {
            archiveFingerprints_.insert(project.path, *archived.fingerprint);
            archivePrompt_ = ArchivePrompt {project, destination.name, *archived.zipPath};
        }
    } else {
        actionAlert_ = archiveAlert(archived.failure, project, destination);
    }
    emit changed();
}

void ProjectsStore::trashProject(const ProjectInfo& project)
{
    log(QStringLiteral("\u2014 Moving ") + shownName(project) + QStringLiteral(" to Trash \u2014"));
    runProjectTrash(project);
}

QCoro::Task<> ProjectsStore::runProjectTrash(ProjectInfo project)
{
    const FlowOwner owner(this);
    const std::optional<ArchiveFingerprint> fingerprint = archiveFingerprints_.contains(project.path)
        ? std::optional(archiveFingerprints_.value(project.path))
        : std::nullopt;
    QCoro::Task<QSet<QString>> moving = trashEach({projectMove(project.path, fingerprint)});
    const QSet<QString> moved = co_await moving;
    if (owner.gone())
        co_return;
    if (moved.contains(project.path)) {
        projects_.removeIf([&](const ProjectInfo& p) { return p.path == project.path; });
        archiveFingerprints_.remove(project.path);
        emit changed();
    }
    // The bytes are in the Trash, not freed: the notice only makes the free space be read again.
    Engine::reportFreed(0);
}

void ProjectsStore::clearActionAlert()
{
    if (actionAlert_)
        assign(actionAlert_, std::optional<QString>());
}

void ProjectsStore::clearArchivePrompt()
{
    if (archivePrompt_)
        assign(archivePrompt_, std::optional<ArchivePrompt>());
}
