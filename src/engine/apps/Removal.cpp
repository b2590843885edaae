#include "engine/apps/Removal.h"

#include "engine/apps/Removable.h"
#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace AppScanner {

namespace {

class Removal {
public:
    Removal(const RemovalTarget& target, bool dryRun, const Roots& roots, PathShown shown)
        : dryRun_(dryRun)
        , roots_(roots)
        , shown_(shown)
    {
        outcome_.name = target.name;
    }

    // One path: whether it moved (or would).
    bool move(const QString& given)
    {
        // The standard form is what was judged, so it is also what moves: the system would
        // resolve a ".." through a linked folder to another place.
        const QString path = standardizedPath(given);
        const QString shown = shown_(path);
        if (!isRemovable(path, roots_)) {
            outcome_.lines.append(QStringLiteral("[skip] ") + shown
                                  + QStringLiteral(" is outside Applications and ~/Library"));
            outcome_.failures.append(shown + QStringLiteral(": not a place Brimwick removes from"));
            stayed_.append(given);
            return false;
        }
        if (dryRun_) {
            outcome_.lines.append(QStringLiteral("[dry run] would move to Trash: ") + shown);
            ++outcome_.movedCount;
            return true;
        }
        const Outcome moved = Engine::trashFile(path);
        outcome_.lines.append(moved.line());
        if (moved.kind == Outcome::Kind::trashed) {
            ++outcome_.movedCount;
            return true;
        }
        outcome_.failures.append(moved.message());
        stayed_.append(given);
        return false;
    }

    // What stayed counts by the size the scan gave it: what stands at its path now may be
    // something else altogether.
    RemovalOutcome finish(const RemovalTarget& target)
    {
        const qint64 left = target.bytes - recordedBytes(target.scanned, stayed_);
        outcome_.freed = left < 1 ? 0 : left;
        return outcome_;
    }

    RemovalOutcome bundleStayed()
    {
        outcome_.bundleMoved = false;
        outcome_.freed = 0;
        return outcome_;
    }

private:
    bool dryRun_;
    const Roots& roots_;
    PathShown shown_;
    RemovalOutcome outcome_;
    QStringList stayed_; // as the target names them
};

// A link counts as present even when it leads nowhere: it is an entry that can be moved.
bool present(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots, PathShown shown)
{
    Removal removal(target, dryRun, roots, shown);
    // The bundle is not looked for first: one deleted since the scan fails its move, and its
    // files stay.
    if (target.bundlePath && !removal.move(*target.bundlePath))
        return removal.bundleStayed();
    for (const QString& file : target.files) {
        if (present(standardizedPath(file)))
            removal.move(file);
    }
    return removal.finish(target);
}

QList<RemovalOutcome> removeBatch(const QList<RemovalTarget>& targets, bool dryRun, const Roots& roots)
{
    QList<RemovalOutcome> outcomes;
    QSet<QString> movedBundles;
    for (const RemovalTarget& target : targets) {
        RemovalTarget own = target;
        own.bytes -= recordedBytes(target.scanned, target.sharedFiles);
        own.sharedFiles.clear();
        outcomes.append(remove(own, dryRun, roots));
        if (target.bundlePath && outcomes.last().bundleMoved)
            movedBundles.insert(*target.bundlePath);
    }
    for (qsizetype at = 0; at < targets.size(); ++at) {
        const RemovalTarget& target = targets.at(at);
        const auto moved = [&movedBundles](const QString& bundle) { return movedBundles.contains(bundle); };
        if (target.sharedFiles.isEmpty() || !target.bundlePath || !moved(*target.bundlePath)
            || !std::all_of(target.sharedWith.cbegin(), target.sharedWith.cend(), moved))
            continue;
        const RemovalOutcome shared = remove({target.name, std::nullopt, target.sharedFiles,
                                              recordedBytes(target.scanned, target.sharedFiles), target.scanned, {}, {}},
                                             dryRun, roots);
        RemovalOutcome& outcome = outcomes[at];
        outcome.lines += shared.lines;
        outcome.failures += shared.failures;
        outcome.movedCount += shared.movedCount;
        outcome.freed += shared.freed;
    }
    return outcomes;
}

} // namespace AppScanner
