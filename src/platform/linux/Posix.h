#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

#include <sys/types.h>

// Small helpers over the POSIX calls that the Linux platform files share.
namespace Platform::Posix {

struct Name {
    QByteArray bytes;
    unsigned char type; // the d_type of the entry; DT_UNKNOWN when the file system gives none
};

// The entry names of an open folder, "." and ".." left out; `folderFd` stays open and usable.
// Nothing when it cannot be read.
std::optional<QList<Name>> readNames(int folderFd);

// The type of the entry `name` of an open folder as d_type spells it (a link is DT_LNK, wherever
// it leads), looked up when the listing did not say; DT_UNKNOWN when it cannot be examined.
unsigned char typeAt(int folderFd, const Name& name);

// What an entry is, as seen without following a link.
struct Status {
    mode_t mode = 0;
    quint64 device = 0;
    quint64 inode = 0;
    std::optional<quint64> mount; // absent where the kernel does not tell mounts apart
};

// The entry `name` of the open folder (or the folder itself for ""), never through a link and
// never triggering an automount.
std::optional<Status> statusAt(int folderFd, const char* name);

// Whether two statuses are of one file: the same device and inode.
bool sameFile(const Status& a, const Status& b);

// Whether `status` lies on the mount `base` lies on. A bind mount keeps the device number of its
// file system; only the mount id tells it apart.
bool sameMount(const Status& base, const Status& status);

// Opens the folder `name` of the open folder (".." for the one above) that was looked at as
// `seen`, never through a link: -1 with errno set when it cannot be opened, EAGAIN when
// something else stands there now.
int openSeenFolder(int folderFd, const char* name, const Status& seen);

// Gives the entry `from` the name `to`, only when nothing has that name yet. Where the file
// system cannot rename that way (EINVAL, ENOSYS), a hard link claims the new name and the old
// one is then let go; when the old name cannot be let go, the new one is removed again. 0 or
// the error (EEXIST when the name is taken).
[[nodiscard]] int renameWithoutReplacing(const QByteArray& from, const QByteArray& to);

// The path without its trailing slashes; "/" stays.
QByteArray withoutTrailingSlashes(QByteArray path);

} // namespace Platform::Posix
