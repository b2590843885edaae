#pragma once

#include "engine/projects/Archive.h"
#include "platform/FileStamp.h"
#include "platform/FolderArchive.h"

#include <QString>

// What a successful archive of the project folder as it is now gives back, for archive steps a
// test puts in place of the engine's: the zip path it names, and the fingerprint the engine's own
// archive would have taken, so that a later move to the Trash is checked against the real folder.
inline ArchiveResult archivedAsItIs(const QString& project, const QString& zipPath, QList<Outcome> outcomes = {})
{
    ArchiveResult result;
    result.zipPath = zipPath;
    result.outcomes = std::move(outcomes);
    const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(project);
    if (!stamp)
        return result;
    if (const std::optional<QByteArray> digest
        = Platform::folderFingerprint(project, {stamp->device, stamp->inode}, std::nullopt))
        result.fingerprint = ArchiveFingerprint {*digest, std::nullopt};
    return result;
}
