#include "engine/apps/Removal.h"

#include "engine/apps/Removable.h"
#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"

#include <QFileInfo>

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
            stayed_.append(path);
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
        stayed_.append(path);
        return false;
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
    bool dryRun_;
    const Roots& roots_;
    PathShown shown_;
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
    return removal.finish(target.bytes);
}

} // namespace AppScanner
