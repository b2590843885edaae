#include "engine/projects/Archive.h"

#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/Format.h"
#include "engine/common/PathNames.h"
#include "platform/AtomicFile.h"
#include "platform/Deletion.h"
#include "platform/NewFiles.h"

namespace Engine {

namespace {

// The project's name in a log line: a line feed in it must not start a new line.
QString shownName(const ProjectInfo& project)
{
    return displayPath(project.name);
}

Outcome failure(const ProjectInfo& project, const QString& reason)
{
    return Outcome::command(Outcome::Kind::failed,
                            QStringLiteral("archive ") + shownName(project) + QStringLiteral(": ") + reason);
}

// The zip tool's own folder goes once the zip has its name (or has failed); one that stays is
// said, though the archive stands or fails on its own.
void removeScratch(const QString& scratch, QList<Outcome>& outcomes)
{
    if (const QString error = Platform::removeItem(scratch); !error.isEmpty())
        outcomes.append(Outcome::failed(scratch, QStringLiteral(" \u2014 ") + error));
}

QString lastNonEmptyLine(const QString& output)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

// NAME-DATE.zip, then NAME-DATE-2.zip, ...
QString zipName(const QString& stem, int attempt)
{
    return attempt == 1 ? stem + QStringLiteral(".zip")
                        : stem + QLatin1Char('-') + QString::number(attempt) + QStringLiteral(".zip");
}

// Gives the finished zip the first free name; nothing when none could be claimed.
std::optional<QString> claimName(const QString& written, const QString& folder, const QString& stem, QString& error)
{
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString target = folder + QLatin1Char('/') + zipName(stem, attempt);
        const Platform::ClaimResult result = Platform::moveWithoutReplacing(written, target);
        if (result.claim == Platform::Claim::moved)
            return target;
        if (result.claim == Platform::Claim::failed) {
            error = result.error;
            return std::nullopt;
        }
    }
    error = QStringLiteral("no free name for the archive");
    return std::nullopt;
}

} // namespace

ArchiveResult archiveProject(const ProjectInfo& project, const CloudDestination& destination, const QDateTime& now)
{
    const QString folder = destination.path + QLatin1Char('/') + backupFolderName;
    if (const QString error = Platform::makeFolderIn(destination.path, backupFolderName); !error.isEmpty())
        return {std::nullopt, {failure(project, error)}};
    // The zip tool adds to an archive already at its output path, so it writes a fresh name in a
    // folder of its own; the day's earlier archives are never touched, also when it fails.
    const Platform::TemporaryFolder scratch = Platform::makeTemporaryFolder(folder, QStringLiteral(".brimwick-"));
    if (!scratch.path)
        return {std::nullopt, {failure(project, scratch.error)}};
    const QString written = *scratch.path + QStringLiteral("/archive.zip");

    const QString projectFolder = PathNames::withoutTrailingSlashes(project.path);
    const QString parent = projectFolder.left(projectFolder.lastIndexOf(QLatin1Char('/')));
    const QString name = PathNames::lastComponent(projectFolder);
    RunOptions options;
    options.workingFolder = parent.isEmpty() ? QStringLiteral("/") : parent;
    // "./NAME": a name beginning with "-" stays a name. -y stores a link as a link: one leading to
    // "/" must not put the whole disk into the zip.
    const ToolResult zipped = run({QStringLiteral("zip"), QStringLiteral("-r"), QStringLiteral("-q"),
                                   QStringLiteral("-y"), written, QStringLiteral("./") + name},
                                  options);
    if (zipped.status != 0) {
        const QString last = lastNonEmptyLine(zipped.output);
        QList<Outcome> outcomes {
            failure(project, last.isEmpty() ? QStringLiteral("zip error ") + QString::number(zipped.status) : last)};
        removeScratch(*scratch.path, outcomes);
        return {std::nullopt, outcomes};
    }

    const QString stem = project.name + QLatin1Char('-') + now.toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    QString claimError;
    const std::optional<QString> zipPath = claimName(written, folder, stem, claimError);
    QList<Outcome> outcomes;
    if (zipPath)
        outcomes.append(Outcome::command(Outcome::Kind::done,
                                         QStringLiteral("archived ") + shownName(project) + QStringLiteral(" \u2192 ")
                                             + displayPath(*zipPath) + QStringLiteral(" (")
                                             + Format::bytes(size({*zipPath})) + QLatin1Char(')')));
    else
        outcomes.append(failure(project, claimError));
    removeScratch(*scratch.path, outcomes);
    return {zipPath, outcomes};
}

std::optional<QString> probeDestination(const CloudDestination& destination)
{
    if (const QString error = Platform::makeFolderIn(destination.path, backupFolderName); !error.isEmpty())
        return error;
    const QString probe = destination.path + QLatin1Char('/') + backupFolderName + QLatin1Char('/') + accessProbeName;
    if (const QString error = Platform::writeFileAtomically(probe, QByteArrayLiteral("ok")); !error.isEmpty())
        return error;
    if (const QString error = Platform::removeFile(probe); !error.isEmpty())
        return error;
    return std::nullopt;
}

} // namespace Engine
