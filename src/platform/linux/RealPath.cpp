/*
 * Turns a path into its absolute, link-free form through realpath, giving nothing when a part
 * cannot be resolved.
 */
#include "platform/RealPath.h"

#include "platform/FolderEntries.h"

#include <QFile>

#include <climits>
#include <cstdlib>

namespace Platform {

std::optional<QString> realPath(const QString& path)
{
    char resolved[PATH_MAX];
    if (!realpath(QFile::encodeName(path).constData(), resolved))
        return std::nullopt;
    return decodeFileName(QByteArrayView(resolved));
}

} // namespace Platform
