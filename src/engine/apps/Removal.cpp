#include "engine/apps/Removal.h"

#include "engine/apps/Removable.h"
#include "engine/common/FileActions.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace AppScanner {

namespace {

// A link counts as present even when it leads nowhere: it is an entry that can be moved.
bool present(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// A batch of removals. Every path goes to the file executor, walked from the places resolved
// once for the batch and checked against the stamp the scan took of it, in two runs: the
// bundles, then the files of every target whose bundle moved and, last, the files copies of an
// identifier share.
class Batch {
public:
    Batch(const QList<RemovalTarget>& targets, bool dryRun, const Roots& roots)
        : targets_(targets)
        , places_(roots)
        , mode_(dryRun ? FileActions::Mode::dryRun : FileActions::Mode::act)
        , outcomes_(targets.size())
        , moved_(targets.size())
        , stayed_(targets.size())
    {
        for (qsizetype at = 0; at < targets.size(); ++at)
            outcomes_[at].name = targets.at(at).name;
    }

    QList<RemovalOutcome> run()
    {
        // A bundle deleted since the scan is not looked for first: its move fails, and its files
        // stay.
        QList<Path> bundles;
        for (qsizetype at = 0; at < targets_.size(); ++at) {
            if (targets_.at(at).bundlePath)
                bundles.append({at, *targets_.at(at).bundlePath});
        }
        move(bundles, FileActions::IfMissing::fails);
        QSet<QString> movedBundles;
        for (qsizetype at = 0; at < targets_.size(); ++at) {
            const std::optional<QString>& bundle = targets_.at(at).bundlePath;
            if (bundle && moved_.at(at).contains(*bundle))
                movedBundles.insert(*bundle);
            else if (bundle)
                outcomes_[at].bundleMoved = false;
        }

        QList<Path> files;
        QList<Path> shared;
        for (qsizetype at = 0; at < targets_.size(); ++at) {
            const RemovalTarget& target = targets_.at(at);
            if (!outcomes_.at(at).bundleMoved)
                continue;
            addPresent(files, at, target.files);
            const auto moved = [&movedBundles](const QString& bundle) { return movedBundles.contains(bundle); };
            if (target.bundlePath && std::all_of(target.sharedWith.cbegin(), target.sharedWith.cend(), moved))
                addPresent(shared, at, target.sharedFiles);
            else
                stayed_[at] += target.sharedFiles;
        }
        // Files vanished since the scan are passed over: their share of the bytes counts as freed.
        // Shared files come last, every bundle having gone before them.
        move(files + shared, FileActions::IfMissing::passedOver);

        for (qsizetype at = 0; at < targets_.size(); ++at) {
            RemovalOutcome& outcome = outcomes_[at];
            // What stayed counts by the size the scan gave it: what stands at its path now may be
            // something else altogether.
            const qint64 left = targets_.at(at).bytes - recordedBytes(targets_.at(at).scanned, stayed_.at(at));
            outcome.freed = !outcome.bundleMoved || left < 1 ? 0 : left;
        }
        return outcomes_;
    }

private:
    struct Path {
        qsizetype target;
        QString given; // as the target names it
    };

    void addPresent(QList<Path>& paths, qsizetype target, const QStringList& given) const
    {
        for (const QString& path : given) {
            if (present(standardizedPath(path)))
                paths.append({target, path});
        }
    }

    // The paths in order: each one the places refuse stays with its skip line; the others go to
    // the executor in one run.
    void move(const QList<Path>& paths, FileActions::IfMissing ifMissing)
    {
        QList<FileActions::Item> items;
        QList<qsizetype> itemOf; // by index in `paths`: its item, or -1 when it is refused
        for (const Path& path : paths) {
            // The standard form is what was judged, so it is also what moves: the system would
            // resolve a ".." through a linked folder to another place.
            const QString standard = standardizedPath(path.given);
            const std::optional<RemovalPlace> place = places_.placeOf(standard);
            itemOf.append(place ? items.size() : -1);
            if (!place)
                continue;
            FileActions::Item item;
            item.path = standard;
            item.check = FileActions::sameAsRecorded(targets_.at(path.target).scanned.value(path.given).stamp);
            item.ifMissing = ifMissing;
            item.root = place->root;
            item.reach = place->reach;
            items.append(item);
        }
        const FileActions::Report report = FileActions::run(items, mode_);
        // The run's outcomes come in the order of its items; an item passed over (a file gone
        // since the scan) has none.
        qsizetype next = 0;
        for (qsizetype at = 0; at < paths.size(); ++at) {
            const Path& path = paths.at(at);
            RemovalOutcome& outcome = outcomes_[path.target];
            if (itemOf.at(at) < 0) {
                const QString standard = standardizedPath(path.given);
                outcome.outcomes.append(
                    Outcome::skipped(standard, QStringLiteral(" is outside Applications and ~/Library")));
                outcome.failures.append(Engine::displayPath(standard)
                                        + QStringLiteral(": not a place Brimwick removes from"));
                stayed_[path.target].append(path.given);
                continue;
            }
            if (next >= report.outcomes.size() || report.outcomes.at(next).path != items.at(itemOf.at(at)).path)
                continue;
            const Outcome& done = report.outcomes.at(next++);
            outcome.outcomes.append(done);
            if (done.kind == Outcome::Kind::trashed) {
                ++outcome.movedCount;
                moved_[path.target].insert(path.given);
            } else {
                outcome.failures.append(done.message());
                stayed_[path.target].append(path.given);
            }
        }
    }

    const QList<RemovalTarget>& targets_;
    const RemovalPlaces places_;
    const FileActions::Mode mode_;
    QList<RemovalOutcome> outcomes_;
    // By target, as the target names them: what moved (or, in a dry run, would), what stayed.
    QList<QSet<QString>> moved_;
    QList<QStringList> stayed_;
};

} // namespace

RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots)
{
    return removeBatch({target}, dryRun, roots).constFirst();
}

QList<RemovalOutcome> removeBatch(const QList<RemovalTarget>& targets, bool dryRun, const Roots& roots)
{
    return Batch(targets, dryRun, roots).run();
}

} // namespace AppScanner
