/*
 * Renames a regular file to an unused name next to it and returns that name. A symbolic link is
 * not followed and counts as no regular file.
 */
#include "platform/KeepAside.h"

#include "platform/linux/Posix.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

std::optional<QString> keepAside(const QString& path, const QString& suffix)
{
    const QByteArray from = QFile::encodeName(path);
    struct stat status;
    if (lstat(from.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        // With the suffix ".bad", the names tried are "x.bad", "x.bad.2", "x.bad.3" and so on.
        // Only a taken name leads to the next try; any other error ends the attempts.
        const QString to = path + suffix + (attempt == 1 ? QString() : QStringLiteral(".%1").arg(attempt));
        const int error = Posix::renameWithoutReplacing(from, QFile::encodeName(to));
        if (error == 0)
            return to;
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Platform
