#pragma once

#include "platform/FolderReader.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A folder zipped in this process, and the fingerprint of what the zip holds, taken by the same
// walk: the folder is read without following a symbolic link anywhere below it, in name order.
namespace Platform {

// What the walk leaves out of the zip and of the fingerprint, with everything it holds: the
// folder the archive is being written into, when it lies inside the folder zipped.
using LeftOut = std::optional<FileIdentity>;

struct FolderZip {
    enum class Result {
        written,
        changed, // the path no longer names the folder expected (another folder, a link, nothing)
        unreadable, // an entry could not be read; nothing was written
        failed, // the zip could not be written
    };
    Result result = Result::failed;
    QString error; // failed: why, in the system's or the library's words
    QByteArray firstUnreadable; // unreadable: the first entry that could not be read (its path)
    int moreUnreadable = 0; // and how many other entries could not
    QByteArray fingerprint; // written: the fingerprint of what the zip holds, as folderFingerprint()
    bool holdsLeftOut = false; // the left-out folder lies inside the folder
};

// Writes a new zip at `zipPath` holding the folder itself under its name and everything below
// it: names flagged as UTF-8 when they are, links stored as links, folders kept when empty,
// Unix modes and modification times kept. The folder is taken only while `folder` still names
// the folder `expected`, not a link put in its place; a folder mounted below it is read too
// (but never one holding it). Files, folders and links that cannot be read fail it whole before
// anything is written. Sockets, pipes and devices are not held. Blocks until written.
FolderZip zipFolder(const QString& folder, const FileIdentity& expected, const QString& zipPath,
                    const LeftOut& leftOut);

// A digest of every entry a zip of the folder holds now: each one's path, type, identity, length,
// and modification and change times, read without following a link. Two equal fingerprints
// mean nothing was added, removed, renamed, written or replaced between them. Nothing when
// `folder` no longer names `expected` or some entry cannot be read.
std::optional<QByteArray> folderFingerprint(const QString& folder, const FileIdentity& expected,
                                            const LeftOut& leftOut);

} // namespace Platform
