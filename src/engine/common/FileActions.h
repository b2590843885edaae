#pragma once

#include "engine/common/Outcome.h"
#include "platform/FileStamp.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The one way the program deletes the user's files or moves them to the Trash: every subsystem
// hands its items to run() and keeps no loop of its own. run() blocks (call it on a background
// thread), writes nothing to the log, and tells what happened to each item as an Outcome that
// the caller logs as it always has.
//
// For each item, in order, run():
//  1. opens the item's root folder as named, once per run for every item that names it;
//  2. walks down from it to the item's parent one folder at a time, never through a symbolic
//     link (a link or a file in place of a folder on the way is a change);
//  3. reads the item's entry from that opened parent without following it, and hands its stamp
//     to the item's check just before acting;
//  4. refuses a mount point, and a folder to move to the Trash that holds one (the system's
//     mount table read just then, and the folder walked);
//  5. acts from the opened parent on exactly that entry: moves it to the Trash (a link as the
//     link; the Trash record keeps the item's path), deletes it whole, or empties it. Deleting
//     and emptying never enter another mount: a mount point below stays with everything on the
//     other side of it, the rest goes.
//
// The lines of the outcomes, P standing for the item's path as displayed:
//   "[trash] P"                                      moved to the Trash
//   "[done] P"                                       deleted whole
//   "[done] P — removed N items" [" (K locked/failed)"]  emptied; when not one entry could be
//                                                    deleted the outcome failed, its line unchanged
//   "[skip] P (nothing to remove)"                   a folder to empty that is empty, missing,
//                                                    unreadable, a link or not a folder
//   "[skip] P is a mount point"                      a folder to empty that is a mount point
//   "[fail] P — changed since the scan"              the check refused the entry, or a folder on
//                                                    the way is no longer a folder (the item
//                                                    may say it in its own words)
//   "[fail] P — holds a mounted file system; nothing was moved"
//   "[fail] P — Device or resource busy"             a mount point to move or delete
//   "[fail] P — E"                                   the system refused; E in its words
namespace FileActions {

enum class Action {
    trash,
    deleteTree,
    emptyFolder, // deletes what the folder holds; the folder stays
};

// What a path that is gone gives, for moves and deletions (a folder to empty that is gone has
// nothing to remove).
enum class IfMissing {
    fails, // "[fail] P — No such file or directory"
    passedOver, // no outcome at all
    changed, // "[fail] P — changed since the scan"
};

// Whether the entry, as it is now, is still the one the user was shown. It receives the
// entry's stamp read from the opened parent, without following a link, just before acting.
using Check = std::function<bool(const Platform::FileStamp& now)>;

struct Item {
    // The path the user was shown: the outcome's path, and the place the Trash puts it back.
    QString path;
    Action action = Action::trash;
    // Empty: nothing is checked beyond the walk and the mount rules.
    Check check;
    IfMissing ifMissing = IfMissing::fails;
    // The folder the walk starts from. The caller resolves it when the screen's data is read
    // (a real folder: links on the way to the root itself are followed).
    QString root;
    // Where the walk goes from `root`: `root`, "/" and the components down to the entry. Empty
    // when it is `path` itself. It differs from `path` when the path was shown through a link
    // that the caller resolved (a folder linked inside ~/Library, say).
    QString reach;
    // What the line says after the dash when the entry is no longer the one shown (the check
    // refused it, or a folder on the way changed); "changed since the scan" when empty.
    QString whenChanged;
};

// The root and reach of `path` through its parent folder's real path, resolved now: the walk
// starts at `within` when that real parent lies inside it, else at the real parent itself. A
// parent that cannot be resolved is taken as written, and the walk meets what is there.
Item reachedThroughRealParent(Item item, const QString& within = {});
// The same from a real parent resolved earlier, when the item was shown: the walk then starts
// where the entry was, wherever a link on the way points by now.
Item reachedThrough(Item item, const QString& realParent, const QString& within = {});

// The default check: the entry is the one recorded when the screen's data was read. Device,
// inode and type must match; a regular file must also keep its length and its modification
// time to the nanosecond; a folder counts by its identity alone (its own time moves whenever
// something is added to it). Nothing recorded: never the same ("changed since the scan").
Check sameAsRecorded(const std::optional<Platform::FileStamp>& recorded);

enum class Mode {
    act,
    dryRun, // everything but the act: an item that would be acted on gives "[trash] P" or "[done] P"
};

struct Report {
    QList<Outcome> outcomes; // in the order of the items; an item passed over has none
    // For each item moved to the Trash (or that would be, in a dry run), by its path: the bytes
    // it took, measured from its opened parent just before the move, as `du -sk` counts.
    QHash<QString, qint64> movedBytes;
};

[[nodiscard]] Report run(const QList<Item>& items, Mode mode = Mode::act);

// Tests act between the check and the act of every item (to swap a folder on the way for a
// link, say); given the item's path. An empty function ends it.
void setBeforeActingForTesting(std::function<void(const QString& path)> hook);

} // namespace FileActions
