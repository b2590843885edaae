#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Platform {

// What a path names at one moment, read without following a symbolic link at its end. A file
// that still has the same stamp later is the same file, not rewritten since, as far as the
// file system can tell.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    bool regular = false; // a regular file: not a link, folder or special file
    bool folder = false; // a folder itself, not a link to one
    qint64 length = 0; // bytes of content
    qint64 allocatedBytes = 0;
    qint64 modifiedSeconds = 0; // since 1970-01-01 UTC
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// Nothing when nothing is at the path or it cannot be examined.
std::optional<FileStamp> fileStamp(const QString& path);
// The same for the entry `name` of an open folder.
std::optional<FileStamp> fileStampAt(int folderFd, const char* name);

} // namespace Platform
