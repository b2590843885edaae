#include "engine/clean/Engine.h"
#include "engine/common/Outcome.h"
#include "engine/projects/ProjectDiscovery.h"

#include "platform/Deletion.h"
#include "platform/Trash.h"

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
    return lines.mid(qMax<qsizetype>(0, lines.size() - 2)).join(QStringLiteral(" · "));
}

Outcome runCommandLine(const QStringList& command)
{
    using Kind = Outcome::Kind;
    const QString& tool = command.first();
    if (run({QStringLiteral("which"), tool}).status != 0)
        return Outcome::command(Kind::skipped, tool + QStringLiteral(" not installed"));
    if (tool == QLatin1String("docker") && run({QStringLiteral("docker"), QStringLiteral("info")}).status != 0)
        return Outcome::command(Kind::skipped, QStringLiteral("docker not running"));
    const ToolOutput output = runBytes(command);
    return Outcome::command(output.status == 0 ? Kind::done : Kind::failed,
                            command.join(QLatin1Char(' ')) + QLatin1Char(' ') + outputSummary(output.bytes));
}

QList<Outcome> removeEach(const QStringList& paths)
{
    QList<Outcome> outcomes;
    for (const QString& path : paths)
        outcomes.append(remove(path));
    return outcomes;
}

QList<Outcome> removeContentsOfEach(const QStringList& folders)
{
    QList<Outcome> outcomes;
    for (const QString& folder : folders)
        outcomes.append(removeContents(folder));
    return outcomes;
}

} // namespace

Outcome removeContents(const QString& folder)
{
    const Platform::FolderEmptying result = Platform::removeFolderContents(folder, Platform::trashRecordsInUse(folder));
    if (!result.listed || result.removed + result.failed == 0)
        return Outcome::skipped(folder, QStringLiteral(" (nothing to remove)"));
    QString detail = QStringLiteral(" — removed ") + QString::number(result.removed) + QStringLiteral(" items");
    if (result.failed > 0)
        detail += QStringLiteral(" (") + QString::number(result.failed) + QStringLiteral(" locked/failed)");
    if (result.removed > 0)
        return Outcome::done(folder, detail);
    Outcome nothingRemoved = Outcome::failed(folder, detail);
    nothingRemoved.shownAs = Outcome::Kind::done;
    return nothingRemoved;
}

Outcome trashFile(const QString& path)
{
    const QString error = Platform::moveToTrash(path);
    if (error.isEmpty())
        return Outcome::trashed(path);
    return Outcome::failed(path, QStringLiteral(" — ") + error);
}

Outcome remove(const QString& path)
{
    const QString error = Platform::removeItem(path);
    if (error.isEmpty())
        return Outcome::done(path);
    return Outcome::failed(path, QStringLiteral(" — ") + error);
}

QList<Outcome> clean(const CleanupTask& task)
{
    return std::visit(
        [](const auto& kind) -> QList<Outcome> {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TaskKind::DirectoryContents>) {
                return removeContentsOfEach(kind.paths);
            } else if constexpr (std::is_same_v<Kind, TaskKind::FindAndRemove>) {
                return removeEach(findDirectories(kind.root, kind.dirNames));
            } else if constexpr (std::is_same_v<Kind, TaskKind::Commands>) {
                QList<Outcome> outcomes;
                for (const QStringList& command : kind.commands) {
                    if (!command.isEmpty())
                        outcomes.append(runCommandLine(command));
                }
                return outcomes;
            } else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>) {
                const QStringList older = allButNewestDirs(kind.parent);
                if (older.isEmpty())
                    return {Outcome::command(Outcome::Kind::skipped,
                                             QStringLiteral("nothing older than the newest version"))};
                return removeEach(older);
            } else if constexpr (std::is_same_v<Kind, TaskKind::ProjectSweep>) {
                return removeEach(findDirectories(discoverProjectRoots(false), kind.dirNames));
            } else {
                return removeContentsOfEach(sweepTargets(kind.root, kind.subpaths, kind.exclude));
            }
        },
        task.kind);
}

} // namespace Engine
