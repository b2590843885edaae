#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// A regular file opened for reading without following a symbolic link, so a file swapped for
// a link after it was listed is never read through the link. Anything else at the path (a
// FIFO, a device, a folder) does not open, and opening never waits.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool seek(qint64 offset);
    // Reads up to `wanted` bytes into `buffer` (resized to what was read; 0 at the end);
    // nothing on a read error.
    std::optional<qsizetype> read(QByteArray& buffer, qsizetype wanted);

private:
    int fd_ = -1;
};

// The whole contents of a regular file of at most `maxBytes`, opened without following a
// symbolic link; nothing for anything else (a folder, a link, a pipe, a larger file) or when
// reading fails. `error`, when given, receives the errno of an open that failed (ENOENT for a
// file that is not there), else 0.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, int* error = nullptr);

// Tests name files that refuse to open, as an unreadable file would: permission bits do not
// stop root, which runs the tests in CI. An empty list ends it.
void setUnreadableForTesting(const QStringList& paths);
// Whether the test named the path so; for readers that open files their own way.
bool unreadableForTesting(const QString& path);

} // namespace Platform
