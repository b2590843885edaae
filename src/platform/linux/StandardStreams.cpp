/*
 * Writes raw bytes to standard output and probes whether a folder can be opened, handing failures
 * back to the caller as a return value.
 */
#include "platform/StandardStreams.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

bool writeStandardOutput(const QByteArray& bytes)
{
    // Once for the process: the write then fails with EPIPE, which the caller can report.
    [[maybe_unused]] static const bool pipeSignalIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    // Text still held by stdio goes out first, so the raw writes below cannot overtake it.
    if (std::fflush(stdout) != 0)
        return false;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A pipe may take only a part: of 100 bytes with 60 written, the next pass sends the last
        // 40.
        data += written;
        left -= written;
    }
    return true;
}

std::optional<QString> folderOpenError(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return std::nullopt;
}

} // namespace Platform
