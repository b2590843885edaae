#pragma once

#include "engine/clean/ProjectScan.h"
#include "engine/common/FileActions.h"
#include "engine/common/Outcome.h"
#include "engine/projects/CloudDestination.h"
#include "platform/FolderArchive.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What a zip of a project holds, as it was read: a move of the project to the Trash afterwards
// goes only while the project still gives the same fingerprint.
struct ArchiveFingerprint {
    QByteArray digest;
    Platform::LeftOut leftOut; // the backup folder, left out where it lies inside the project

    bool operator==(const ArchiveFingerprint&) const = default;
};

// What an archive gave: the zip written (absent on failure) and what happened, each outcome one
// activity-log line: the archive's, and the temporary folder's when it could not be removed.
struct ArchiveResult {
    // Why no zip was written.
    enum class Failure {
        none,
        destination, // the backup folder or the zip could not be written
        unreadable, // part of the project could not be read
        changed, // the project path no longer names the folder measured
    };

    std::optional<QString> zipPath;
    QList<Outcome> outcomes;
    Failure failure = Failure::none;
    std::optional<ArchiveFingerprint> fingerprint {}; // with the zip
    // The zip lies inside the project (the destination does): moving the project to the Trash
    // would take the new archive with it.
    bool insideProject = false;
};

namespace Engine {

// The folder of a destination that archives go into.
inline const QString backupFolderName = QStringLiteral("Brimwick Backups");
// The file a probe writes and deletes again at once.
inline const QString accessProbeName = QStringLiteral(".brimwick-access-probe");

// Zips the project folder (the folder itself, names flagged as UTF-8, links stored as links,
// empty folders kept) into the destination's backup folder as NAME-DATE.zip, DATE being the UTC
// day of `now`; when that name is taken the archive becomes NAME-DATE-2.zip, -3, ...: an archive
// never replaces another. Only while the project path still names the folder measured (not a
// link put in its place). The backup folder, when it lies inside the project, is left out with
// the archives in it. One entry that cannot be read fails it whole, naming the first and how
// many more. The zip is written under a temporary name and given its own only once complete, so
// a failure leaves nothing behind. The backup folder is made when missing, but only inside a
// destination folder that exists. Blocks until written.
[[nodiscard]] ArchiveResult archiveProject(const ProjectInfo& project, const CloudDestination& destination,
                                           const QDateTime& now = QDateTime::currentDateTimeUtc());

// The check a move of an archived project to the Trash goes through: the folder is still what
// the zip holds (see ArchiveFingerprint). Without a fingerprint nothing passes.
FileActions::Check unchangedSinceArchived(const QString& projectPath,
                                          const std::optional<ArchiveFingerprint>& fingerprint);

// Whether the destination's backup folder can be written: nothing when it can, else why not.
// The backup folder is made (and stays) as when archiving; the probe file does not stay.
std::optional<QString> probeDestination(const CloudDestination& destination);

} // namespace Engine
