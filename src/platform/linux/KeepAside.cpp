#include "platform/KeepAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// 0, or the error of a rename that refuses to replace an existing name.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without that flag: a second name, claimed exclusively, then the first goes.
    if (link(from.constData(), to.constData()) != 0)
        return errno;
    if (unlink(from.constData()) != 0) {
        const int error = errno;
        unlink(to.constData());
        return error;
    }
    return 0;
}

} // namespace

std::optional<QString> keepAside(const QString& path, const QString& suffix)
{
    const QByteArray from = QFile::encodeName(path);
    struct stat status;
    if (lstat(from.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QString to = path + suffix + (attempt == 1 ? QString() : QStringLiteral(".%1").arg(attempt));
        const int error = renameWithoutReplacing(from, QFile::encodeName(to));
        if (error == 0)
            return to;
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Platform
