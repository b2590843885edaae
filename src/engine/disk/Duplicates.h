#pragma once

#include "engine/clean/LargeFile.h"

#include <QList>
#include <QString>

// Files with identical content; the first is the copy kept by default (the newest).
struct DuplicateGroup {
    QString id; // MD5 of the shared content, 32 lower-case hex digits
    QList<LargeFile> files;

    // Every copy but the first.
    qint64 wastedBytes() const;
};

namespace Engine {

// The smallest file the duplicate search looks at.
inline constexpr qint64 duplicateMinBytes = 100'000;

// Identical regular files of at least `minBytes` at the top level of ~/Downloads and
// ~/Desktop, largest waste first. Hidden files, folders and links are never considered; a file
// that cannot be read leaves only itself out. Content is compared byte for byte, so files that
// merely share a digest never group.
QList<DuplicateGroup> findDuplicateGroups(qint64 minBytes);

} // namespace Engine
