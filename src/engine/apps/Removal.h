#pragma once

#include "engine/apps/Roots.h"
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
// file executor, from the real folders the paths lie in; paths that isRemovable() refuses stay,
// skipped, in a dry run too. When the bundle stays, nothing else is touched: the files stay
// with the application that stays. A dry run goes through the same checks without moving
// anything.
[[nodiscard]] RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots = Roots::current());

} // namespace AppScanner
