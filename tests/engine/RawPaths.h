#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Folders whose names no QString can spell (bytes that are not UTF-8) or that hold a line
// feed, made with the system calls directly.
inline bool makeRawDirs(const QByteArray& path)
{
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if ((at == path.size() || path.at(at) == '/') && mkdir(path.left(at).constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

inline bool makeRawFile(const QByteArray& path)
{
    const int fd = open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    return fd >= 0 && write(fd, "x", 1) == 1 && close(fd) == 0;
}

inline bool rawExists(const QByteArray& path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0;
}

inline QByteArray raw(const QString& path)
{
    return QFile::encodeName(path);
}
