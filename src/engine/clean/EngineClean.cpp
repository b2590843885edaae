/*
 * Turns each kind of catalog task into executor items or tool runs and returns their outcomes in
 * order. The folders are chosen by the same functions scanSize measures with, called again at
 * clean time, so a change to one of them moves both the size shown and what is deleted. Each item
 * carries a root, the folder it is reached from, and which folder that is depends on the task
 * kind.
 */
#include "engine/clean/Engine.h"
#include "engine/common/FileActions.h"
#include "engine/common/Outcome.h"
#include "engine/common/PathNames.h"
#include "engine/projects/ProjectDiscovery.h"

// Deleting: the catalog's clean-up of each task kind and its two primitives.
namespace Engine {

namespace {

// The last two non-empty lines of a command's output joined with " · ".
QString outputSummary(const QByteArray& output)
{
    QStringList lines;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    // The start is held at 0 for short output: five lines are cut from index 3, a single line from
    // index 0, and no lines give an empty string.
    return lines.mid(qMax<qsizetype>(0, lines.size() - 2)).join(QStringLiteral(" · "));
}

// The command must have at least one word, since the first is read at once; clean() drops empty
// ones beforehand. When a check fails the outcome is skipped, not failed, and the command itself
// is not run.
Outcome runCommandLine(const QStringList& command)
{
    using Kind = Outcome::Kind;
    const QString& tool = command.first();
    if (run({QStringLiteral("which"), tool}).status != 0)
        return Outcome::command(Kind::skipped, tool + QStringLiteral(" not installed"));
    // The docker client can be installed while its daemon is down, which `which` cannot tell;
    // `docker info` exits non-zero then.
    if (tool == QLatin1String("docker") && run({QStringLiteral("docker"), QStringLiteral("info")}).status != 0)
        return Outcome::command(Kind::skipped, QStringLiteral("docker not running"));
    const ToolOutput output = Platform::runToolBytes(command);
    return Outcome::command(output.status == 0 ? Kind::done : Kind::failed,
                            command.join(QLatin1Char(' ')) + QLatin1Char(' ') + outputSummary(output.bytes));
}

FileActions::Item itemFor(const QString& path, FileActions::Action action, const QString& root)
{
    FileActions::Item item;
    item.path = path;
    item.action = action;
    item.root = root;
    return item;
}

// What the executor did with each item; a catalog item is never passed over, so there is one
// outcome per item.
QList<Outcome> acted(const QList<FileActions::Item>& items)
{
    return FileActions::run(items).outcomes;
}

// Each path, reached from its own folder.
QList<Outcome> onEach(const QStringList& paths, FileActions::Action action)
{
    QList<FileActions::Item> items;
    for (const QString& path : paths)
        items.append(itemFor(path, action, PathNames::parentOf(path)));
    return acted(items);
}

// The folders found below each root deleted, each reached from the root it was found in.
QList<Outcome> removeFound(const QStringList& roots, const QStringList& dirNames)
{
    // Searched root by root, not through the overload taking several roots, because that one
    // returns a flat list and each item needs the root its folder was found in. The searches all
    // end before the first deletion begins.
    QList<FileActions::Item> items;
    for (const QString& root : roots) {
        for (const QString& folder : findDirectories(root, dirNames))
            items.append(itemFor(folder, FileActions::Action::deleteTree, root));
    }
    return acted(items);
}

} // namespace

// One path gives one item and so one outcome, which is why first() has something to take here and
// in the two functions below.
Outcome removeContents(const QString& folder)
{
    return onEach({folder}, FileActions::Action::emptyFolder).first();
}

Outcome trashFile(const QString& path)
{
    return onEach({path}, FileActions::Action::trash).first();
}

Outcome remove(const QString& path)
{
    return onEach({path}, FileActions::Action::deleteTree).first();
}

QList<Outcome> clean(const CleanupTask& task)
{
    return std::visit(
        [](const auto& kind) -> QList<Outcome> {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TaskKind::DirectoryContents>) {
                return onEach(kind.paths, FileActions::Action::emptyFolder);
            } else if constexpr (std::is_same_v<Kind, TaskKind::FindAndRemove>) {
                return removeFound({kind.root}, kind.dirNames);
            } else if constexpr (std::is_same_v<Kind, TaskKind::Commands>) {
                QList<Outcome> outcomes;
                for (const QStringList& command : kind.commands) {
                    if (!command.isEmpty())
                        outcomes.append(runCommandLine(command));
                }
                return outcomes;
            } else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>) {
                // The list can hold stray files as well as folders: with 1.9, 1.10 and README in
                // the parent, 1.10 is kept and the other two are deleted.
                const QStringList older = allButNewestDirs(kind.parent);
                if (older.isEmpty())
                    return {Outcome::command(Outcome::Kind::skipped,
                                             QStringLiteral("nothing older than the newest version"))};
                QList<FileActions::Item> items;
                for (const QString& path : older)
                    items.append(itemFor(path, FileActions::Action::deleteTree, kind.parent));
                return acted(items);
            } else if constexpr (std::is_same_v<Kind, TaskKind::ProjectSweep>) {
                return removeFound(discoverProjectRoots(false), kind.dirNames);
            } else {
                // Takes any kind not named above, so a new task kind with these same three fields
                // would compile and have its folders emptied. The folders themselves stay, as
                // applications' own subfolders do in a sweep.
                QList<FileActions::Item> items;
                for (const QString& folder : sweepTargets(kind.root, kind.subpaths, kind.exclude))
                    items.append(itemFor(folder, FileActions::Action::emptyFolder, kind.root));
                return acted(items);
            }
        },
        task.kind);
}

} // namespace Engine
