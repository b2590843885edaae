/*
 * Lists a folder as sorted entries with decoded names, and tells what kind of thing a path is.
 * Names that are not valid UTF-8 are counted instead of listed. decodeFileName decides that here
 * and also serves the zip code when it flags names.
 */
#include "platform/FolderEntries.h"

#include "platform/FolderReader.h"
#include "platform/linux/Posix.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::optional<QString> decodeFileName(QByteArrayView bytes)
{
    // Most names are plain ASCII, whose bytes are their text.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return QString::fromLatin1(bytes.data(), bytes.size());
    // Stateless, so a sequence cut off at the end is an error and is not kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

PathKind pathKind(const QString& path)
{
    struct stat status;
    // Any failure of lstat counts as missing, a refused permission included.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return PathKind::missing;
    if (S_ISLNK(status.st_mode))
        return PathKind::link;
    return S_ISDIR(status.st_mode) ? PathKind::folder : PathKind::other;
}

// Both out parameters may be null. On success the error is set to 0, on failure to an errno value.
std::optional<QList<FolderEntry>> folderEntries(const QString& folder, qsizetype* undecodable, int* error)
{
    if (undecodable)
        *undecodable = 0;
    const auto failed = [error](int reason) -> std::optional<QList<FolderEntry>> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QByteArray encoded = QFile::encodeName(folder);
    if (refusedForTesting(encoded.constData()))
        return failed(EACCES);
    const int fd = open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const auto names = Posix::readNames(fd);
    // Saved at once, because the calls that follow, close among them, may change errno.
    const int readError = errno;
    QList<FolderEntry> entries;
    if (names) {
        for (const Posix::Name& name : *names) {
            if (auto text = decodeFileName(name.bytes)) {
                // Needs the folder still open, so the descriptor is closed only after the loop.
                const unsigned char type = Posix::typeAt(fd, name);
                entries.append({std::move(*text), type == DT_DIR, type == DT_LNK});
            } else if (undecodable)
                ++*undecodable;
        }
    }
    close(fd);
    // A failure that left no errno is reported as EIO, since 0 would read as success.
    if (!names)
        return failed(readError != 0 ? readError : EIO);
    if (error)
        *error = 0;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace Platform
