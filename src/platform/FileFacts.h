#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What one path on the disk is: whether it is there, how large a file is, when it was made,
// and how many files a folder holds.
namespace Platform {

// Whether something exists at the path, following symbolic links (a dangling link does not).
bool exists(const QString& path);
// Whether the path is a folder, following symbolic links.
bool isFolder(const QString& path);

// The logical size of a regular file, the path itself looked at (a link is not followed);
// nothing for anything else or when it cannot be examined.
std::optional<qint64> regularFileSize(const QString& path);

// When the file at the path (not followed when it is a link) was created: its birth time, or
// its modification time when the file system records none. Nothing when it cannot be examined.
std::optional<QDateTime> createdOrModified(const QString& path);
// The rule above on its own: a birth time of 0 counts as none, since some file systems report
// that instead of leaving it out. Times in nanoseconds since 1970-01-01 UTC.
QDateTime creationDate(std::optional<qint64> birthNanoseconds, qint64 modifiedNanoseconds);

// When the entry at the path was last modified, in nanoseconds since 1970-01-01 UTC: the entry's
// own date (a link's, not its target's). Nothing when it cannot be examined.
std::optional<qint64> modifiedNanoseconds(const QString& path);

// The regular files in a real folder and below it, counted until `limit` is reached (then
// `limit`). Symbolic links are never entered or counted; a sub-folder that cannot be read
// counts nothing. Nothing when the path is not a real folder (a file, a link, missing).
std::optional<qint64> countRegularFiles(const QString& folder, qint64 limit);

} // namespace Platform
