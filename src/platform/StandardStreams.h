#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

// Writes all of `bytes` to standard output and flushes it. False when the text could not be
// delivered (a full disk, a reader that went away): a broken pipe is reported, not a signal
// that ends the process.
bool writeStandardOutput(const QByteArray& bytes);

// Why the folder at `path` cannot be opened for reading (the system's own words), or nothing
// when it can.
std::optional<QString> folderOpenError(const QString& path);

} // namespace Platform
