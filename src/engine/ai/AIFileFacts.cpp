/*
 * Answers questions about files by passing them to the platform layer, adding only a shared cap
 * over several paths.
 */
#include "engine/ai/AIFileFacts.h"

#include "platform/FileFacts.h"

namespace AICatalog {

int fileCount(const QStringList& paths)
{
    qint64 count = 0;
    for (const QString& path : paths) {
        // Passes on what is left of the cap: after 9,990 files, the next folder may add 10.
        count += Platform::countRegularFiles(path, fileCountCap - count).value_or(1);
        if (count >= fileCountCap)
            return fileCountCap;
    }
    return static_cast<int>(count);
}

std::optional<qint64> fileSize(const QString& path)
{
    return Platform::regularFileSize(path);
}

std::optional<QDateTime> created(const QString& path)
{
    return Platform::createdOrModified(path);
}

} // namespace AICatalog
