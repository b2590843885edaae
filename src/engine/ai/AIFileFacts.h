#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What the AI scan asks about single files.
namespace AICatalog {

// Counting stops here: the screen shows such a count as capped.
inline constexpr int fileCountCap = 10'000;

// The regular files in the paths: a real folder counts the regular files below it (links are
// never entered), any other path counts 1. At most `fileCountCap`.
int fileCount(const QStringList& paths);
// The logical size of a regular file; nothing for anything else.
std::optional<qint64> fileSize(const QString& path);
// When the file was created, or last modified where the file system keeps no creation time.
std::optional<QDateTime> created(const QString& path);

} // namespace AICatalog
