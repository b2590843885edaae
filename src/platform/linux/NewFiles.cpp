/*
 * Creates, moves and removes files and folders through system calls, and gives failures back as
 * readable text. An empty text from makeFolderIn or removeFile means success, while the other two
 * return a small result that holds the outcome and the reason.
 */
#include "platform/NewFiles.h"

#include "platform/linux/Posix.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString reason(int error)
{
    return qt_error_string(error);
}

} // namespace

QString makeFolderIn(const QString& parent, const QString& name)
{
    const QByteArray path = QFile::encodeName(parent + QLatin1Char('/') + name);
    if (mkdir(path.constData(), 0777) == 0)
        return {};
    // Saved at once, because the stat below can overwrite errno. A folder already there counts as
    // success, and so does a link to one, since stat follows links.
    const int error = errno;
    struct stat info;
    if (error == EEXIST && stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return {};
    return reason(error);
}

TemporaryFolder makeTemporaryFolder(const QString& parent, const QString& prefix)
{
    QByteArray pattern = QFile::encodeName(parent + QLatin1Char('/') + prefix) + "XXXXXX";
    // mkdtemp writes the chosen letters over the six X in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        return {std::nullopt, reason(errno)};
    return {QFile::decodeName(pattern), {}};
}

ClaimResult moveWithoutReplacing(const QString& from, const QString& to)
{
    // Some file systems (FUSE mounts among them) know no such rename; a hard link then claims
    // the name just as atomically.
    const int error = Posix::renameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to));
    if (error == 0)
        return {Claim::moved, {}};
    // Reported apart from other failures, so that a caller can tell a name in use from a move that
    // went wrong.
    if (error == EEXIST)
        return {Claim::taken, {}};
    return {Claim::failed, reason(error)};
}

QString removeFile(const QString& path)
{
    // unlink removes a symbolic link itself and not its target, and it fails on a folder.
    return unlink(QFile::encodeName(path).constData()) == 0 ? QString() : reason(errno);
}

} // namespace Platform
