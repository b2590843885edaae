/*
 * Writes a project into a zip in a destination's backup folder, and later tells whether the
 * project still matches that zip. archiveProject() builds the zip in a scratch folder, moves it to
 * the first free name and then removes the scratch folder. Its result carries a fingerprint, which
 * unchangedSinceArchived() turns into a check that computes the digest again and compares. Errors
 * travel as texts, where an empty one means success, and end up as outcomes for the log.
 * probeDestination() tries the same backup folder with a small file.
 */
#include "engine/projects/Archive.h"

#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/Format.h"
#include "engine/common/PathNames.h"
#include "platform/AtomicFile.h"
#include "platform/Deletion.h"
#include "platform/FolderReader.h"
#include "platform/NewFiles.h"

#include <QFile>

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

ArchiveResult failed(ArchiveResult::Failure why, QList<Outcome> outcomes)
{
    ArchiveResult result;
    result.outcomes = std::move(outcomes);
    result.failure = why;
    return result;
}

// The scratch folder goes once the zip has its name (or has failed); one that stays is said,
// though the archive stands or fails on its own.
void removeScratch(const QString& scratch, QList<Outcome>& outcomes)
{
    if (const QString error = Platform::removeItem(scratch); !error.isEmpty())
        outcomes.append(Outcome::failed(scratch, QStringLiteral(" \u2014 ") + error));
}

// "could not read ~/code/app/key.pem (and 2 more)"
QString unreadableReason(const Platform::FolderZip& zip)
{
    // The path is held as raw file-name bytes, so it is decoded before it is made fit to show.
    QString reason = QStringLiteral("could not read ") + displayPath(QFile::decodeName(zip.firstUnreadable));
    if (zip.moreUnreadable > 0)
        reason += QStringLiteral(" (and ") + QString::number(zip.moreUnreadable) + QStringLiteral(" more)");
    return reason;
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
    // The move itself finds out whether a name is free, so no separate check can go out of date
    // before the file arrives. An answer that is neither moved nor failed leads to the next
    // number, up to 9999.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString target = folder + QLatin1Char('/') + zipName(stem, attempt);
        const Platform::ClaimResult result = Platform::moveWithoutReplacing(written, target);
        if (result.claim == Platform::Claim::moved)
            return target;
        // A real failure ends the search with its own error instead of being taken for an occupied
        // name.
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
    using Failure = ArchiveResult::Failure;
    // The stamp's device and inode are needed below to recognise the folder. Without them the
    // archive stops here, before anything is made at the destination.
    if (!project.stamp || !project.stamp->folder)
        return failed(Failure::changed, {failure(project, QStringLiteral("changed since the scan"))});
    const QString folder = destination.path + QLatin1Char('/') + backupFolderName;
    if (const QString error = Platform::makeFolderIn(destination.path, backupFolderName); !error.isEmpty())
        return failed(Failure::destination, {failure(project, error)});
    // The zip is written as a fresh name in a folder of its own, so the day's earlier archives
    // are never touched, also when it fails.
    const Platform::TemporaryFolder scratch = Platform::makeTemporaryFolder(folder, QStringLiteral(".brimwick-"));
    if (!scratch.path)
        return failed(Failure::destination, {failure(project, scratch.error)});
    const QString written = *scratch.path + QStringLiteral("/archive.zip");

    // A destination inside the project would otherwise be zipped into itself, earlier archives
    // and the zip being written included.
    const Platform::LeftOut backups = Platform::folderIdentity(folder);
    // The identity from the scan goes along with the path, so another folder now standing at that
    // path is reported as changed rather than zipped. The backup folder already exists at this
    // point, so its identity can be taken and left out.
    const Platform::FolderZip zip = Platform::zipFolder(
        project.path, {project.stamp->device, project.stamp->inode}, written, backups);
    if (zip.result != Platform::FolderZip::Result::written) {
        QList<Outcome> outcomes;
        // This is the answer for a plain write failure; just the two cases about the project
        // itself replace it.
        Failure why = Failure::destination;
        switch (zip.result) {
        case Platform::FolderZip::Result::changed:
            why = Failure::changed;
            outcomes.append(failure(project, QStringLiteral("changed since the scan")));
            break;
        case Platform::FolderZip::Result::unreadable:
            why = Failure::unreadable;
            outcomes.append(failure(project, unreadableReason(zip)));
            break;
        // The enclosing condition already rules out written, which is listed here to complete the
        // switch.
        case Platform::FolderZip::Result::failed:
        case Platform::FolderZip::Result::written:
            outcomes.append(failure(project, zip.error));
            break;
        }
        // The cleanup comes before the return so that its own error, if there is one, joins the
        // outcomes after the reason for the failure.
        removeScratch(*scratch.path, outcomes);
        return failed(why, outcomes);
    }

    // The day is taken in UTC: a project "app" archived at half past midnight on the 5th, in a
    // zone two hours ahead, gets a name ending in the 4th.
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
    // Only now may the scratch folder go, since until the name is claimed it holds the sole copy
    // of the zip. When no name could be claimed, the zip is given up along with it.
    removeScratch(*scratch.path, outcomes);
    if (!zipPath)
        return failed(Failure::destination, outcomes);
    ArchiveResult result;
    result.zipPath = zipPath;
    result.outcomes = outcomes;
    // The left-out folder is kept beside the digest because a later comparison must skip the same
    // folder, or the new archive in it would itself count as a change.
    result.fingerprint = ArchiveFingerprint {zip.fingerprint, backups};
    result.insideProject = zip.holdsLeftOut;
    return result;
}

// The returned check owns copies of the path and fingerprint, so it can run after the caller's
// values are gone. It refuses when there is no fingerprint or the item is not a folder, and a
// digest that cannot be computed counts as a mismatch.
FileActions::Check unchangedSinceArchived(const QString& projectPath, const std::optional<ArchiveFingerprint>& fingerprint)
{
    return [projectPath, fingerprint](const Platform::FileStamp& now) {
        if (!fingerprint || !now.folder)
            return false;
        // The identity comes from the stamp handed to the check, so the digest is taken of the
        // very item about to be acted on.
        const std::optional<QByteArray> digest
            = Platform::folderFingerprint(projectPath, {now.device, now.inode}, fingerprint->leftOut);
        return digest && *digest == fingerprint->digest;
    };
}

// Makes the folder, writes the probe and deletes it, stopping at the first error. A probe that
// cannot be deleted is also reported as an error.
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
