#pragma once

#include "platform/FileStamp.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

// One object on the machine: the same pair means the same folder or file, whatever the path.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Reads one folder at a time through one open handle, in bulk reads of many entries at once,
// asking about a single entry only when it is a regular file (its size, links and date). The
// reader keeps its buffer from folder to folder, so each thread of a walk owns one reader.
class FolderReader {
public:
    enum class Opened { yes, refused, failed };

    struct Entry {
        std::string_view name; // valid until the next call
        bool isFolder = false;
        // The rest describes regular files only.
        qint64 allocatedBytes = 0;
        quint64 links = 1;
        FileIdentity identity;
        qint64 modifiedSeconds = 0; // since 1970-01-01 UTC
    };

    FolderReader();
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Opens the folder at `path` without following a symbolic link at its end, unless
    // `throughLink` is set. `refused` when permissions forbid it; `failed` for every other
    // reason (missing, not a folder, a link).
    Opened open(const char* path, bool throughLink = false);
    // The same for the sub-folder `name` of the open folder `folderFd`, whatever the length of
    // the whole path; `path` is that whole path, for the test seam.
    Opened openAt(int folderFd, const char* name, const char* path);
    // Hands the open folder over to the caller, who closes it with closeFolder(); the reader is
    // closed.
    int release();
    // What the entry `name` of the open folder is now, without following a link.
    std::optional<FileStamp> stamp(std::string_view name) const;
    // The open folder's own identity; nothing when the system cannot tell it.
    std::optional<FileIdentity> identity() const;
    // The next sub-folder or regular file; false at the end or when reading fails. "." and "..",
    // symbolic links, devices and entries that cannot be examined are passed over.
    bool next(Entry& entry);
    void close();

private:
    Opened openIn(int folderFd, const char* name, const char* path, bool throughLink);

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    long filled_ = 0;
    long offset_ = 0;
    bool exhausted_ = false;
};

// No open folder: `openAt` with it opens by the whole path.
inline constexpr int noFolder = -1;

// The parent of the open folder `folderFd`, opened, when it is still the folder `expected`
// (a folder moved meanwhile has another parent); noFolder otherwise.
int openParentFolder(int folderFd, const FileIdentity& expected);
void closeFolder(int folderFd);
// The identity of the folder at `path`, following links on the way: where a walk that starts
// there stands.
std::optional<FileIdentity> folderIdentity(const QString& path);

// Folders that `open` and `folderEntries` refuse as if permissions forbade it. Tests run as
// root, whom permission bits do not stop, and use this to reach the refusal paths. An empty
// list turns it off.
void setRefusedFoldersForTesting(const QStringList& paths);
bool refusedForTesting(const char* path);

} // namespace Platform
