#pragma once

#include "engine/apps/Roots.h"
#include "engine/apps/ScannedPath.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/Outcome.h"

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
    // What happened at each path, in the order of the moves: moved to the Trash (in a dry run:
    // would be), skipped as outside the places removals may touch, or failed. A file gone since
    // the scan has none.
    QList<Outcome> outcomes;
    QStringList failures; // one line for each path that stayed, worded for the user
    int movedCount = 0;
    qint64 freed = 0; // never negative
    bool bundleMoved = true; // false only when there was a bundle and it stayed
};

namespace AppScanner {

// Moves the bundle first, then each of the files that still exists, to the Trash through the
// file executor; paths that isRemovable() refuses stay, skipped, in a dry run too. Each path is
// walked from the real ~/Library or the real Applications folder, resolved once, and moved only
// while its entry still has the stamp the scan took ("changed since the scan" otherwise; a path
// without one never moves). A bundle gone since the scan fails; a file gone since the scan is
// passed over and counts as freed. When the bundle stays, nothing else is touched: the files
// stay with the application that stays. What stays is taken off `bytes` at the size the scan
// recorded. A dry run goes through the same checks without moving anything.
[[nodiscard]] RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots = Roots::current());

// The same for several targets, one outcome each in their order, the places resolved once for
// all: every bundle first, then the files of each target whose bundle moved, then the shared
// files of each target whose own bundle and every bundle of its `sharedWith` moved.
[[nodiscard]] QList<RemovalOutcome> removeBatch(const QList<RemovalTarget>& targets, bool dryRun,
                                                const Roots& roots = Roots::current());

} // namespace AppScanner
