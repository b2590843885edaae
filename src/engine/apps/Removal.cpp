#include "engine/apps/Removal.h"

#include "engine/apps/Removable.h"
#include "engine/clean/Engine.h"
#include "engine/common/FileActions.h"

#include <QFileInfo>

namespace AppScanner {

namespace {

class Removal {
public:
    Removal(const RemovalTarget& target, bool dryRun, const Roots& roots)
        : dryRun_(dryRun)
        , roots_(roots)
    {
        outcome_.name = target.name;
    }

    // The paths in order: each one isRemovable() refuses stays with its skip line; the others
    // go to the executor in one run. The number that moved (or would).
    int move(const QStringList& given, FileActions::IfMissing ifMissing)
    {
        // The standard form is what was judged, so it is also what moves: the system would
        // resolve a ".." through a linked folder to another place.
        QStringList paths;
        QList<bool> removable;
        QList<FileActions::Item> items;
        for (const QString& path : given) {
            paths.append(standardizedPath(path));
            const std::optional<RemovalPlace> place = removablePlace(paths.last(), roots_);
            removable.append(place.has_value());
            if (place) {
                FileActions::Item item;
                item.path = paths.last();
                item.ifMissing = ifMissing;
                item.root = place->root;
                item.reach = place->reach;
                items.append(item);
            }
        }
        const FileActions::Report report
            = FileActions::run(items, dryRun_ ? FileActions::Mode::dryRun : FileActions::Mode::act);
        int moved = 0;
        // The run's outcomes come in the order of its items; an item passed over (a file gone
        // since the scan) has none.
        qsizetype next = 0;
        for (qsizetype at = 0; at < paths.size(); ++at) {
            const QString& path = paths.at(at);
            if (!removable.at(at)) {
                outcome_.outcomes.append(
                    Outcome::skipped(path, QStringLiteral(" is outside Applications and ~/Library")));
                outcome_.failures.append(Engine::displayPath(path)
                                         + QStringLiteral(": not a place Brimwick removes from"));
                stayed_.append(path);
            } else if (next < report.outcomes.size() && report.outcomes.at(next).path == path) {
                if (note(report.outcomes.at(next++)))
                    ++moved;
            }
        }
        return moved;
    }

    RemovalOutcome finish(qint64 bytes)
    {
        if (stayed_.isEmpty()) {
            outcome_.freed = bytes;
        } else {
            const qint64 left = bytes - Engine::size(stayed_);
            outcome_.freed = left < 1 ? 0 : left;
        }
        return outcome_;
    }

    RemovalOutcome bundleStayed()
    {
        outcome_.bundleMoved = false;
        outcome_.freed = 0;
        return outcome_;
    }

private:
    // Whether the path moved (or would).
    bool note(const Outcome& done)
    {
        outcome_.outcomes.append(done);
        if (done.kind == Outcome::Kind::trashed) {
            ++outcome_.movedCount;
            return true;
        }
        outcome_.failures.append(done.message());
        stayed_.append(done.path);
        return false;
    }

    bool dryRun_;
    const Roots& roots_;
    RemovalOutcome outcome_;
    QStringList stayed_;
};

// A link counts as present even when it leads nowhere: it is an entry that can be moved.
bool present(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

RemovalOutcome remove(const RemovalTarget& target, bool dryRun, const Roots& roots)
{
    Removal removal(target, dryRun, roots);
    // The bundle is not looked for first: one deleted since the scan fails its move, and its
    // files stay.
    if (target.bundlePath && removal.move({*target.bundlePath}, FileActions::IfMissing::fails) == 0)
        return removal.bundleStayed();
    QStringList files;
    for (const QString& file : target.files) {
        if (present(standardizedPath(file)))
            files.append(file);
    }
    removal.move(files, FileActions::IfMissing::passedOver);
    return removal.finish(target.bytes);
}

} // namespace AppScanner
