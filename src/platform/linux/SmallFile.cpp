#include "platform/SmallFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maximumBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Asking first spares devices the side effects that merely opening some of them has.
    struct stat status;
    if (stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    // Checked again on what was opened: the path may have been swapped in between.
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maximumBytes;
    if (ok) {
        // One byte more than allowed tells a file that grew past the limit since fstat.
        bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
        qsizetype got = 0;
        while (ok) {
            if (got == bytes.size()) {
                if (got > maximumBytes) {
                    ok = false;
                    break;
                }
                bytes.resize(std::min<qint64>(maximumBytes + 1, got * 2 + 4096));
            }
            const ssize_t n = read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            else if (n == 0)
                break;
            else
                got += n;
        }
        bytes.resize(got);
        ok = ok && got <= maximumBytes;
    }
    close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace Platform
