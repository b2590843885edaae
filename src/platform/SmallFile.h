#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

// The whole content of a regular file of at most `maximumBytes`, following a symbolic link
// as an ordinary read would. Anything else gives nothing: a missing or unreadable file, a
// folder, a device, a FIFO (opened without waiting for a writer, so it never hangs the caller)
// or a file larger than the limit.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maximumBytes);

} // namespace Platform
