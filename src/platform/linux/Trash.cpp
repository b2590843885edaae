/*
 * Moves items into the home Trash and tells which Trash records still belong to an item. A move
 * first makes both folders, then claims a free name by creating its record, fills the record and
 * only then renames the item, so that an item which arrives has its record. When a step after the
 * claim fails, the record is removed again. The set of refused paths is shared between threads and
 * has its own lock.
 */
#include "platform/Trash.h"

#include "platform/Home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The freedesktop.org home Trash: "files/" holds what was
// trashed, "info/" one "<name>.trashinfo" record per item with its original path and date.
namespace Platform {

namespace {

QMutex untrashableLock;
QSet<QByteArray> untrashable;

bool refusedForTesting(const QByteArray& path)
{
    QMutexLocker locker(&untrashableLock);
    return untrashable.contains(path);
}

// Creates the folder and its missing parents, private to the user as the data folders are.
// 0 or the error that stopped it.
int makeFolders(const QByteArray& path)
{
    // Each "/" after the first character ends a parent: "/a/b" makes "/a" at 2 and "/a/b" at 4,
    // the full length.
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path.at(at) != '/')
            continue;
        if (mkdir(path.left(at).constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat status;
    if (stat(path.constData(), &status) != 0)
        return errno;
    // mkdir also reports EEXIST for a plain file of that name, so the last part must be shown to
    // be a folder.
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

QByteArray trashInfo(const QByteArray& originalPath)
{
    // Encoding keeps the record to one line per field: a line feed in a name becomes %0A and a
    // space %20, while "/" stays readable.
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(originalPath, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString moveToTrashAt(int folderFd, const QByteArray& name, const QString& shownPath)
{
    // Used for the record and the refusal test only; the item itself is reached through folderFd
    // and name.
    const QByteArray shown = QFile::encodeName(QDir::cleanPath(QFileInfo(shownPath).absoluteFilePath()));
    struct stat status;
    // Links are not followed, so a link is trashed itself, even when its target is gone.
    if (fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return qt_error_string(errno);
    if (refusedForTesting(shown))
        return qt_error_string(EPERM);
    const QByteArray trash = QFile::encodeName(trashFolder());
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    int error = makeFolders(files);
    if (!error)
        error = makeFolders(info);
    if (error)
        return qt_error_string(error);

    // Without a "/" the index is -1 and the whole name is kept.
    const QByteArray baseName = name.mid(name.lastIndexOf('/') + 1);
    for (int attempt = 1;; ++attempt) {
        // Taken names count up from 2: "a.txt", then "a.txt.2", then "a.txt.3".
        const QByteArray trashName = attempt == 1 ? baseName : baseName + '.' + QByteArray::number(attempt);
        // Creating the record exclusively claims the name, even against another program
        // trashing at the same moment.
        const QByteArray infoPath = info + '/' + trashName + ".trashinfo";
        const int fd = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return qt_error_string(errno);
        }
        const QByteArray target = files + '/' + trashName;
        struct stat existing;
        // renameat would silently replace a file of that name, so the claim is given up and the
        // next number tried.
        if (lstat(target.constData(), &existing) == 0) { // an item left without its record
            close(fd);
            unlink(infoPath.constData());
            continue;
        }
        const bool written = writeAll(fd, trashInfo(shown));
        // Saved at once, since close and unlink may change errno.
        const int writeError = errno;
        close(fd);
        if (!written) {
            unlink(infoPath.constData());
            return qt_error_string(writeError);
        }
        if (renameat(folderFd, name.constData(), AT_FDCWD, target.constData()) == 0)
            return {};
        const int moveError = errno;
        unlink(infoPath.constData());
        // Copying a tree across file systems can stop half-way and leave two partial copies;
        // the item stays where it is instead.
        if (moveError == EXDEV)
            return QStringLiteral("The Trash is on another file system; nothing was moved");
        return qt_error_string(moveError);
    }
}

QStringList trashContentFolders()
{
    const QString trash = trashFolder();
    return {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")};
}

void setUntrashableForTesting(const QStringList& paths)
{
    QMutexLocker locker(&untrashableLock);
    untrashable.clear();
    // Cleaned as moveToTrashAt cleans its path, so that the bytes compare equal; a path must be
    // absolute to match.
    for (const QString& path : paths)
        untrashable.insert(QFile::encodeName(QDir::cleanPath(path)));
}

KeepEntry trashRecordsInUse(const QString& folder)
{
    const QString trash = trashFolder();
    QString given = folder;
    // Trailing slashes are dropped so that "info/" matches too, but a lone "/" stays.
    while (given.size() > 1 && given.endsWith(QLatin1Char('/')))
        given.chop(1);
    if (given != trash + QStringLiteral("/info"))
        return {};
    const QByteArray files = QFile::encodeName(trash) + "/files/";
    // Holds its own copy of the folder path, so the test can outlive this call.
    return [files](const QByteArray& name) {
        static constexpr QByteArrayView suffix(".trashinfo");
        if (!name.endsWith(suffix) || name.size() == suffix.size())
            return false;
        struct stat status;
        // For "a.txt.trashinfo" this looks for "files/a.txt". lstat counts a trashed link as
        // present even when its target is gone.
        return lstat((files + name.chopped(suffix.size())).constData(), &status) == 0;
    };
}

} // namespace Platform
