#pragma once

#include "engine/disk/LargeFile.h"
#include "platform/FileStamp.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// Files with identical content; the first is the copy kept by default (the newest).
struct DuplicateGroup {
    QString id; // MD5 of the shared content, 32 lower-case hex digits
    QList<LargeFile> files;
    // Each file as it was when it was listed, by path: a move checks it is still that file.
    QHash<QString, Platform::FileStamp> seen = {};

    // Every copy but the first.
    qint64 wastedBytes() const;
};

namespace Engine {

// The smallest file the duplicate search looks at.
inline constexpr qint64 duplicateMinBytes = 100'000;

// Identical regular files of at least `minBytes` at the top level of ~/Downloads and
// ~/Desktop, largest waste first. Hidden files, folders and links are never considered; a file
// that cannot be read leaves only itself out. Content is compared byte for byte, so files that
// merely share a digest never group. A file reached under two names (hard links, or a Desktop
// that is a link to or a mount of Downloads) is one file, listed under its first name only:
// moving one name would free nothing, or would move the only copy.
QList<DuplicateGroup> findDuplicateGroups(qint64 minBytes);

// Whether the file at `path` of `group`, which holds `now` at the moment, may still go to the
// Trash, given the paths ticked when the move started: it is still the file that was grouped,
// and unless every copy is ticked, an untouched copy is still there as it was grouped, so the
// content is kept.
bool duplicateStillShown(const DuplicateGroup& group, const QString& path, const Platform::FileStamp& now,
                         const QSet<QString>& ticked);

// Tests run `hook` after both folders are listed and before any content is read, to change a
// candidate under the search. An empty function ends it.
void setAfterListingForTesting(std::function<void()> hook);

} // namespace Engine
