#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Reading the small text files of /proc and /sys below the system root (SystemRoot.h).
namespace Platform::SystemFiles {

// The absolute path of `relative` ("proc/stat") under the system root.
QByteArray path(const QByteArray& relative);

// The whole file, up to `limit` bytes; nothing when it cannot be opened or read. Links are
// followed: /sys is made of them.
std::optional<QByteArray> read(const QByteArray& absolutePath, qsizetype limit = 64 * 1024);

// A one-value sysfs file with its closing line feed removed.
std::optional<QByteArray> readValue(const QByteArray& absolutePath);

// The file's text as an unsigned number; nothing when it holds anything else.
std::optional<quint64> readNumber(const QByteArray& absolutePath);

// The entry names of a folder in byte order, "." and ".." left out; empty when it cannot be
// read.
QList<QByteArray> entries(const QByteArray& absolutePath);

bool exists(const QByteArray& absolutePath);

// The proc folder under the system root, opened once and kept (the process reader reads a few
// files of every process on every pass, and resolving the whole path each time shows); opened
// again when the root moves. -1 when it cannot be opened.
int procFolder();

// Reads a process file (proc/PID/...), which the kernel hands over whole in one read, at
// `relative` inside the open folder `folder` into `buffer`, up to `size` bytes; the number of
// bytes read, or nothing when it cannot be opened or read.
std::optional<qsizetype> readAt(int folder, const char* relative, char* buffer, qsizetype size);

} // namespace Platform::SystemFiles
