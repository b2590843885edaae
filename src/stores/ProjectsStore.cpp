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

struct Measured {
    ProjectInfo project;
    std::optional<Platform::FileStamp> stamp;
};

struct Archived {
    ArchiveResult result;
    std::optional<Platform::FileStamp> stamp;
};

// The background steps of the flows (see Background::run for why they are named futures). The
// stamp is taken before the work, so a change made while it runs counts as a change.
QFuture<QStringList> discoverLater(const ProjectSteps& steps)
{
    return Background::run([discover = steps.discover] { return discover(); });
}

QFuture<Measured> measureLater(const ProjectSteps& steps, const QString& path)
{
    return Background::run([measure = steps.measure, path] {
        const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(path);
        return Measured {measure(path), stamp};
    });
}

QFuture<QList<Outcome>> cleanLater(const ProjectSteps& steps, const ProjectInfo& project)
{
    return Background::run([clean = steps.clean, project] { return clean(project); });
}

QFuture<PushResult> pushLater(const ProjectSteps& steps, const ProjectInfo& project)
{
    return Background::run([push = steps.push, project] { return push(project); });
}

QFuture<Archived> archiveLater(const ProjectSteps& steps, const ProjectInfo& project,
                               const CloudDestination& destination)
{
    return Background::run([archive = steps.archive, project, destination] {
        const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(project.path);
        return Archived {archive(project, destination), stamp};
    });
}

// Still the folder that was measured or archived: the same folder (not a link put in its place)
// with no entry added or removed at its top since.
bool stillTheFolder(const Platform::FileStamp& now, const std::optional<Platform::FileStamp>& recorded)
{
    if (!now.folder)
        return false;
    return !recorded
        || (now.device == recorded->device && now.inode == recorded->inode
            && now.modifiedSeconds == recorded->modifiedSeconds
            && now.modifiedNanoseconds == recorded->modifiedNanoseconds);
}

// The move of a project folder to the Trash, reached from the folder holding it.
FileActions::Item projectMove(const QString& path, const std::optional<Platform::FileStamp>& recorded)
{
    FileActions::Item item;
    item.path = path;
    item.check = [recorded](const Platform::FileStamp& now) { return stillTheFolder(now, recorded); };
    item.ifMissing = FileActions::IfMissing::changed;
    const QString folder = Engine::PathNames::withoutTrailingSlashes(path);
    item.root = folder.left(qMax<qsizetype>(1, folder.lastIndexOf(QLatin1Char('/'))));
    return item;
}

void sortBySize(QList<ProjectInfo>& projects)
{
    std::stable_sort(projects.begin(), projects.end(),
                     [](const ProjectInfo& a, const ProjectInfo& b) { return a.totalBytes > b.totalBytes; });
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
    // Nothing found leaves the earlier list as it was.
    QList<ProjectInfo> found;
    for (const QString& root : roots) {
        QFuture<Measured> measuring = measureLater(steps, root);
        const Measured measured = co_await measuring;
        if (owner.gone())
            co_return;
        found.append(measured.project);
        if (measured.stamp)
            projectStamps_.insert(root, *measured.stamp);
        else
            projectStamps_.remove(root);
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
    QFuture<Measured> measuring = measureLater(steps, project.path);
    const Measured measured = co_await measuring;
    if (owner.gone())
        co_return;
    // The row keeps its place, also when it is now smaller than the rows below it.
    const auto row = std::find_if(projects_.begin(), projects_.end(),
                                  [&](const ProjectInfo& p) { return p.path == project.path; });
    if (row != projects_.end()) {
        *row = measured.project;
        if (measured.stamp)
            projectStamps_.insert(project.path, *measured.stamp);
    }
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
    QFuture<Archived> archiving = archiveLater(projectSteps_, project, destination);
    const Archived archived = co_await archiving;
    logIndented(linesOf(archived.result.outcomes));
    if (owner.gone())
        co_return;
    projectActivity_.remove(project.path);
    if (archived.result.zipPath) {
        // The follow-up may move the folder to the Trash: only while it is what was zipped.
        if (archived.stamp)
            projectStamps_.insert(project.path, *archived.stamp);
        archivePrompt_ = ArchivePrompt {project, destination.name, *archived.result.zipPath};
    } else {
        actionAlert_ = QStringLiteral("Archiving to ") + destination.name
            + QStringLiteral(" failed \u2014 Brimwick may not have permission to write there. Grant access in Settings "
                             "\u2192 Backup Destinations.");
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
    const std::optional<Platform::FileStamp> recorded
        = projectStamps_.contains(project.path) ? std::optional(projectStamps_.value(project.path)) : std::nullopt;
    QCoro::Task<QSet<QString>> moving = trashEach({projectMove(project.path, recorded)});
    const QSet<QString> moved = co_await moving;
    if (owner.gone())
        co_return;
    if (moved.contains(project.path)) {
        projects_.removeIf([&](const ProjectInfo& p) { return p.path == project.path; });
        projectStamps_.remove(project.path);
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
