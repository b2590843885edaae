/*
 * Carries out moves to the Trash, deletions and folder emptyings, one item at a time, and collects
 * their outcomes in a report. A Run object lives for one call and keeps the root folders it has
 * opened, so later items share them. For each item, outcomeOf splits the way below the root into
 * components, walks down through open folders to the parent, stamps the entry and tests it, and
 * only then reaches the switch that acts. The reachedThrough functions come earlier: they fill in
 * the root and reach that this walk needs.
 */
#include "engine/common/FileActions.h"

#include "platform/Deletion.h"
#include "platform/DiskUsage.h"
#include "platform/Mounts.h"
#include "platform/OpenFolder.h"
#include "platform/RealPath.h"
#include "platform/Trash.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <map>

namespace FileActions {

namespace {

const QString kChanged = QStringLiteral(" \u2014 changed since the scan");
const QString kHoldsMount = QStringLiteral(" \u2014 holds a mounted file system; nothing was moved");

QMutex hookLock;
std::function<void(const QString&)> beforeActing;

void runBeforeActing(const QString& path)
{
    // Copied under the lock and called after its release, so a hook that itself sets or clears the
    // hook does not deadlock.
    std::function<void(const QString&)> hook;
    {
        QMutexLocker locker(&hookLock);
        hook = beforeActing;
    }
    if (hook)
        hook(path);
}

Outcome failedWith(const QString& path, int error)
{
    return Outcome::failed(path, QStringLiteral(" \u2014 ") + qt_error_string(error));
}

// The entry is not the one the user was shown.
Outcome changed(const Item& item)
{
    return Outcome::failed(item.path, item.whenChanged.isEmpty() ? kChanged : QStringLiteral(" \u2014 ") + item.whenChanged);
}

Outcome nothingToRemove(const QString& folder)
{
    return Outcome::skipped(folder, QStringLiteral(" (nothing to remove)"));
}

Outcome emptied(const QString& folder, const Platform::FolderEmptying& result)
{
    // Failed removals count as entries too: a folder whose three entries all failed goes on to the
    // failed outcome below, while an empty or unlisted one is skipped.
    if (!result.listed || result.removed + result.failed == 0)
        return nothingToRemove(folder);
    QString detail = QStringLiteral(" \u2014 removed ") + QString::number(result.removed) + QStringLiteral(" items");
    if (result.failed > 0)
        detail += QStringLiteral(" (") + QString::number(result.failed) + QStringLiteral(" locked/failed)");
    if (result.removed > 0)
        return Outcome::done(folder, detail);
    // The outcome's kind is failed while shownAs stays done, so the two must be set separately.
    // With 0 removed and 3 failed the detail reads "removed 0 items (3 locked/failed)".
    Outcome nothingRemoved = Outcome::failed(folder, detail);
    nothingRemoved.shownAs = Outcome::Kind::done;
    return nothingRemoved;
}

// A root folder, opened on first use and kept for the rest of the run.
struct Root {
    Platform::OpenFolder folder;
    // The outer optional says whether the lookup was made, the inner one whether it succeeded, so
    // a failed lookup is remembered and not repeated.
    std::optional<std::optional<QByteArray>> real; // its real path, resolved on first need
};

class Run {
public:
    explicit Run(Mode mode)
        : mode_(mode)
    {
    }

    void handle(const Item& item)
    {
        if (const std::optional<Outcome> outcome = outcomeOf(item))
            report_.outcomes.append(*outcome);
    }

    Report take() { return std::move(report_); }

private:
    // What the item gives when the walk does not reach its entry (errno `error`).
    static std::optional<Outcome> unreached(const Item& item, int error)
    {
        // Tested before the errno, so a folder to empty that cannot be reached is skipped whatever
        // its ifMissing says.
        if (item.action == Action::emptyFolder)
            return nothingToRemove(item.path);
        if (error == ENOENT) {
            switch (item.ifMissing) {
            case IfMissing::fails:
                return failedWith(item.path, error);
            case IfMissing::passedOver:
                return std::nullopt;
            case IfMissing::changed:
                return changed(item);
            }
        }
        // A link or a file where a folder was: not the way the path was shown.
        if (error == ELOOP || error == ENOTDIR)
            return changed(item);
        return failedWith(item.path, error);
    }

    Root& rootFor(const QString& path)
    {
        // A root that failed to open is stored as well, and later items naming it get the same
        // error. Map references stay valid as other roots are added.
        auto found = roots_.find(path);
        if (found == roots_.end())
            found = roots_.emplace(path, Root {Platform::OpenFolder::open(path), std::nullopt}).first;
        return found->second;
    }

    static const std::optional<QByteArray>& realPathOf(const QString& path, Root& root)
    {
        if (!root.real) {
            const std::optional<QString> real = Platform::realPath(path);
            root.real = real ? std::optional(QFile::encodeName(*real)) : std::nullopt;
        }
        return *root.real;
    }

    std::optional<Outcome> outcomeOf(const Item& item)
    {
        const QString reach = item.reach.isEmpty() ? item.path : item.reach;
        // The closing slash keeps "/ab" from passing as inside "/a". With root "/a" and reach
        // "/a/b/c" the components are "b" and "c".
        const QString prefix = item.root.endsWith(QLatin1Char('/')) ? item.root : item.root + QLatin1Char('/');
        const QStringList components = reach.startsWith(prefix)
            ? reach.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)
            : QStringList();
        // No components means the entry is the root itself or lies outside it. A ".." would lead
        // the walk back up, out of the root.
        if (item.root.isEmpty() || components.isEmpty() || components.contains(QStringLiteral("."))
            || components.contains(QStringLiteral("..")))
            return failedWith(item.path, EINVAL);

        Root& root = rootFor(item.root);
        if (!root.folder.isOpen())
            return unreached(item, root.folder.error());
        Platform::OpenFolder walked;
        const Platform::OpenFolder* parent = &root.folder;
        // Stops before the last component, which is the entry itself; an entry directly below the
        // root keeps the root's folder as its parent.
        for (qsizetype i = 0; i + 1 < components.size(); ++i) {
            // From the second turn on, parent points at walked itself: the subfolder is opened
            // from it first, and the assignment then replaces it.
            walked = parent->subfolder(QFile::encodeName(components.at(i)));
            if (!walked.isOpen())
                return unreached(item, walked.error());
            parent = &walked;
        }
        const QByteArray name = QFile::encodeName(components.last());
        const std::optional<Platform::FileStamp> stamp = Platform::fileStampAt(parent->descriptor(), name.constData());
        if (!stamp)
            return unreached(item, errno);
        if (item.check && !item.check(*stamp))
            return changed(item);
        // Comes after the check, so an item whose check refuses the replaced folder is reported as
        // changed, not as having nothing to remove.
        if (item.action == Action::emptyFolder && !stamp->folder)
            return nothingToRemove(item.path);
        if (parent->isMountPoint(name)) {
            if (item.action == Action::emptyFolder)
                return Outcome::skipped(item.path, QStringLiteral(" is a mount point"));
            return failedWith(item.path, EBUSY);
        }

        qint64 bytes = 0;
        if (item.action == Action::trash) {
            const Platform::DiskUsage usage = Platform::diskUsageAt(parent->descriptor(), name);
            // Either source is enough to refuse the move; the mount table is read only when the
            // measuring walk reported no mount.
            if (stamp->folder && (usage.holdsMount || holdsListedMount(item.root, root, components)))
                return Outcome::failed(item.path, kHoldsMount);
            bytes = usage.bytes;
        }
        // A folder to empty gives a plain done here, without a number of items, because its
        // contents have not been counted.
        if (mode_ == Mode::dryRun)
            return acted(item, bytes);
        runBeforeActing(item.path);
        switch (item.action) {
        case Action::trash:
            if (const QString error = Platform::moveToTrashAt(parent->descriptor(), name, item.path); !error.isEmpty())
                return Outcome::failed(item.path, QStringLiteral(" \u2014 ") + error);
            return acted(item, bytes);
        case Action::deleteTree:
            if (const QString error = Platform::removeEntry(parent->descriptor(), name); !error.isEmpty())
                return Outcome::failed(item.path, QStringLiteral(" \u2014 ") + error);
            return acted(item, bytes);
        case Action::emptyFolder:
            return emptied(item.path,
                           Platform::emptyFolderAt(parent->descriptor(), name, Platform::trashRecordsInUse(item.path)));
        }
        return std::nullopt;
    }

    // Whether the system's mount table, read now, lists a mount point strictly below the folder.
    // A table that cannot be read leaves the walk of the folder to tell.
    bool holdsListedMount(const QString& rootPath, Root& root, const QStringList& components)
    {
        const std::optional<QList<QByteArray>> points = Platform::mountPoints();
        const std::optional<QByteArray>& real = realPathOf(rootPath, root);
        if (!points || !real)
            return false;
        QByteArray path = *real;
        for (const QString& component : components) {
            // Adds a slash only where one is missing, so a root of "/" with component "b" gives
            // "/b" and not "//b".
            if (!path.endsWith('/'))
                path += '/';
            path += QFile::encodeName(component);
        }
        return Platform::holdsMountPoint(path, *points);
    }

    Outcome acted(const Item& item, qint64 bytes)
    {
        if (item.action != Action::trash)
            return Outcome::done(item.path);
        report_.movedBytes.insert(item.path, bytes);
        return Outcome::trashed(item.path);
    }

    Mode mode_;
    std::map<QString, Root> roots_;
    Report report_;
};

} // namespace

Item reachedThroughRealParent(Item item, const QString& within)
{
    const qsizetype slash = item.path.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QStringLiteral("/") : item.path.left(slash);
    const QString realParent = Platform::realPath(parent).value_or(parent);
    return reachedThrough(std::move(item), realParent, within);
}

Item reachedThrough(Item item, const QString& realParent, const QString& within)
{
    const QString name = item.path.mid(item.path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString inside = within.endsWith(QLatin1Char('/')) ? within : within + QLatin1Char('/');
    // With within "/a/b", a real parent "/a/b/c" starts the walk at "/a/b", but "/a/bc" is outside
    // and becomes its own root.
    item.root = !within.isEmpty() && (realParent == within || realParent.startsWith(inside)) ? within : realParent;
    // The last name is joined on unresolved, so an entry that is itself a link stays the target of
    // the action, not what it points to.
    item.reach = (realParent.endsWith(QLatin1Char('/')) ? realParent : realParent + QLatin1Char('/')) + name;
    return item;
}

Check sameAsRecorded(const std::optional<Platform::FileStamp>& recorded)
{
    // Captures the stamp by value, since the returned check is used after this call has ended.
    return [recorded](const Platform::FileStamp& now) {
        if (!recorded || recorded->device != now.device || recorded->inode != now.inode
            || recorded->regular != now.regular || recorded->folder != now.folder)
            return false;
        if (!now.regular)
            return true;
        return recorded->length == now.length && recorded->modifiedSeconds == now.modifiedSeconds
            && recorded->modifiedNanoseconds == now.modifiedNanoseconds;
    };
}

Report run(const QList<Item>& items, Mode mode)
{
    Run run(mode);
    for (const Item& item : items)
        run.handle(item);
    return run.take();
}

void setBeforeActingForTesting(std::function<void(const QString& path)> hook)
{
    QMutexLocker locker(&hookLock);
    beforeActing = std::move(hook);
}

} // namespace FileActions
