#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"

#include "platform/Deletion.h"
#include "platform/Trash.h"

#include <QRegularExpression>

// Deleting: the catalog's clean-up of each task kind and its two primitives. Every outcome is
// a line for the activity log.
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

QString runCommandLine(const QStringList& command)
{
    const QString& tool = command.first();
    if (run({QStringLiteral("which"), tool}).status != 0)
        return QStringLiteral("[skip] ") + tool + QStringLiteral(" not installed");
    if (tool == QLatin1String("docker") && run({QStringLiteral("docker"), QStringLiteral("info")}).status != 0)
        return QStringLiteral("[skip] docker not running");
    const ToolOutput output = runBytes(command);
    return (output.status == 0 ? QStringLiteral("[done] ") : QStringLiteral("[fail] ")) + command.join(QLatin1Char(' '))
        + QLatin1Char(' ') + outputSummary(output.bytes);
}

QStringList removeEach(const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths)
        lines.append(remove(path));
    return lines;
}

QStringList removeContentsOfEach(const QStringList& folders)
{
    QStringList lines;
    for (const QString& folder : folders)
        lines.append(removeContents(folder));
    return lines;
}

} // namespace

QString removeContents(const QString& folder)
{
    const Platform::FolderEmptying result = Platform::removeFolderContents(folder, Platform::trashRecordsInUse(folder));
    const QString shown = displayPath(folder);
    if (!result.listed || result.removed + result.failed == 0)
        return QStringLiteral("[skip] ") + shown + QStringLiteral(" (nothing to remove)");
    QString line = QStringLiteral("[done] ") + shown + QStringLiteral(" — removed ") + QString::number(result.removed)
        + QStringLiteral(" items");
    if (result.failed > 0)
        line += QStringLiteral(" (") + QString::number(result.failed) + QStringLiteral(" locked/failed)");
    return line;
}

QString remove(const QString& path)
{
    const QString error = Platform::removeItem(path);
    if (error.isEmpty())
        return QStringLiteral("[done] ") + displayPath(path);
    return QStringLiteral("[fail] ") + displayPath(path) + QStringLiteral(" — ") + error;
}

bool reportsFailure(const QString& line)
{
    // The counts end the line, after the path: a path cannot pass for them.
    static const QRegularExpression nothingRemoved(QStringLiteral(" — removed 0 items \\([0-9]+ locked/failed\\)\\z"));
    return line.startsWith(QLatin1String("[fail] "))
           || (line.startsWith(QLatin1String("[done] ")) && nothingRemoved.match(line).hasMatch());
}

QStringList clean(const CleanupTask& task)
{
    return std::visit(
        [](const auto& kind) -> QStringList {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TaskKind::DirectoryContents>) {
                return removeContentsOfEach(kind.paths);
            } else if constexpr (std::is_same_v<Kind, TaskKind::FindAndRemove>) {
                return removeEach(findDirectories(kind.root, kind.dirNames));
            } else if constexpr (std::is_same_v<Kind, TaskKind::Commands>) {
                QStringList lines;
                for (const QStringList& command : kind.commands) {
                    if (!command.isEmpty())
                        lines.append(runCommandLine(command));
                }
                return lines;
            } else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>) {
                const QStringList older = allButNewestDirs(kind.parent);
                if (older.isEmpty())
                    return {QStringLiteral("[skip] nothing older than the newest version")};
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
