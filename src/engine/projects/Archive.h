#pragma once

#include "engine/clean/ProjectScan.h"
#include "engine/common/Outcome.h"
#include "engine/projects/CloudDestination.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What an archive gave: the zip written (absent on failure) and what happened, each outcome one
// activity-log line: the archive's, and the temporary folder's when it could not be removed.
struct ArchiveResult {
    std::optional<QString> zipPath;
    QList<Outcome> outcomes;
};

namespace Engine {

// The folder of a destination that archives go into.
inline const QString backupFolderName = QStringLiteral("Brimwick Backups");
// The file a probe writes and deletes again at once.
inline const QString accessProbeName = QStringLiteral(".brimwick-access-probe");

// Zips the project folder (the folder itself, its links stored as links) into the destination's
// backup folder as NAME-DATE.zip, DATE being the UTC day of `now`; when that name is taken the
// archive becomes NAME-DATE-2.zip, -3, ...: an archive never replaces another. The zip is
// written under a temporary name and given its own only once complete, so a failure leaves
// nothing behind. The backup folder is made when missing, but only inside a destination folder
// that exists. Blocks until the zip tool has finished.
[[nodiscard]] ArchiveResult archiveProject(const ProjectInfo& project, const CloudDestination& destination,
                                           const QDateTime& now = QDateTime::currentDateTimeUtc());

// Whether the destination's backup folder can be written: nothing when it can, else why not.
// The backup folder is made (and stays) as when archiving; the probe file does not stay.
std::optional<QString> probeDestination(const CloudDestination& destination);

} // namespace Engine
