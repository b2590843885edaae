#pragma once

#include "engine/apps/Roots.h"
#include "engine/apps/ScannedPath.h"
#include "engine/clean/Engine.h"

#include <QString>
#include <QStringList>

#include <optional>

// What one removal of the applications screens covers: an application with its ~/Library
// files, or the files a gone application left.
struct RemovalTarget {
    QString name;
    std::optional<QString> bundlePath; // absent for leftovers
    QStringList files; // besides the bundle
    qint64 bytes = 0; // bundle and files together, as the scan measured them
    ScannedPaths scanned; // what the scan read of the bundle and of each file
    // Files that other installed copies of the application's identifier share (`sharedWith`:
    // their bundles). Counted in `bytes`; moved after every target of the batch, and only when
    // its own bundle and every bundle of `sharedWith` moved.
    QStringList sharedFiles;
    QStringList sharedWith;

    bool operator==(const RemovalTarget&) const = default;
};

// What a removal did (or, in a dry run, would do).
struct RemovalOutcome {
    QString name;
    QStringList lines; // activity-log lines, in the order of the moves
    QStringList failures; // one line for each path that stayed, worded for the user
    int movedCount = 0;
    qint64 freed = 0; // never negative
    bool bundleMoved = true; // false only when there was a bundle and it stayed
};

namespace AppScanner {

// Moves the bundle first, then each of the files that still exists, to the Trash, one at a
// time; paths that isRemovable() refuses stay with a "[skip] " line, in a dry run too. When the
// bundle stays, nothing else is touched: the files stay with the application that stays. A dry
// run describes the same moves without touching anything. The lines it writes itself (dry
// runs, refusals) show each path as `shown` writes it.
using PathShown = QString (*)(const QString& path);
RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots = Roots::current(),
                      PathShown shown = Engine::displayPath);

// remove() of each target in order, one outcome per target; then the shared files of each target
// whose own bundle and every bundle it shares them with moved, added to its outcome.
QList<RemovalOutcome> removeBatch(const QList<RemovalTarget>& targets, bool dryRun,
                                  const Roots& roots = Roots::current());

} // namespace AppScanner
