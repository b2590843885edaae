#include "engine/common/NumericOrder.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathNames.h"
#include "engine/projects/ProjectDiscovery.h"

#include "platform/DiskUsage.h"
#include "platform/FileStamp.h"
#include "platform/FolderEntries.h"
#include "platform/FolderSearch.h"
#include "platform/Home.h"
#include "platform/OpenFolder.h"
#include "platform/Volume.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

// Measuring: sizes with `du`, folder searches with `find`, and the folder choices of the
// catalog's task kinds.
namespace Engine {

namespace {

// Whether something stands at the path that can be measured or emptied: a symbolic link
// counts as absent, wherever it points, since nothing is ever deleted through one.
bool presentUnlinked(const QString& path)
{
    const Platform::PathKind kind = Platform::pathKind(path);
    return kind != Platform::PathKind::missing && kind != Platform::PathKind::link;
}

// Whether `base`/`relative` is a folder reached through real folders only, every component
// below `base` looked at without following it.
bool realFolderBelow(const QString& base, const QString& relative)
{
    QString path = base;
    for (const QString& component : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + component;
        if (Platform::pathKind(path) != Platform::PathKind::folder)
            return false;
    }
    return true;
}

// The folders of a task a clean can reach: one that is itself a mount point (another file system,
// or a bind mount of one, put where the task's folder was) is skipped by the clean, so it frees
// nothing.
QStringList withoutMountPoints(const QStringList& folders)
{
    QStringList reachable;
    for (const QString& folder : folders) {
        const QString name = PathNames::lastComponent(PathNames::withoutTrailingSlashes(folder));
        if (!Platform::OpenFolder::open(PathNames::parentOf(folder)).isMountPoint(QFile::encodeName(name)))
            reachable.append(folder);
    }
    return reachable;
}

// What a clean of these folders' contents would free: their size less the folders' own blocks,
// which stay behind (an empty folder takes a block on most Linux file systems and would
// otherwise always show as something to clean).
qint64 contentsSize(const QStringList& folders)
{
    const QStringList reachable = withoutMountPoints(folders);
    qint64 own = 0;
    for (const QString& folder : reachable) {
        const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(folder);
        if (stamp && stamp->folder)
            own += stamp->allocatedBytes;
    }
    return std::max<qint64>(0, size(reachable) - own);
}

// What deleting these folders whole would free.
qint64 foldersSize(const QStringList& folders)
{
    return size(withoutMountPoints(folders));
}

} // namespace

qint64 size(const QStringList& paths)
{
    // Counted in this process, as a deletion would reach it: another mount below a path (a bind
    // mount of the same file system included) is left out, since no clean ever enters one.
    const QList<qint64> each = sizeOfEach(paths);
    return std::accumulate(each.begin(), each.end(), qint64(0));
}

QList<qint64> sizeOfEach(const QStringList& paths)
{
    QList<QByteArray> existing;
    QList<qsizetype> at;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        if (presentUnlinked(paths.at(index))) {
            existing.append(QFile::encodeName(paths.at(index)));
            at.append(index);
        }
    }
    QList<qint64> sizes(paths.size(), 0);
    const QList<qint64> measured = existing.isEmpty() ? QList<qint64>() : Platform::diskUsageOfEach(existing);
    for (qsizetype index = 0; index < measured.size(); ++index)
        sizes[at.at(index)] = measured.at(index);
    return sizes;
}

QStringList findDirectories(const QString& root, const QStringList& dirNames)
{
    return findDirectories(QStringList {root}, dirNames);
}

Platform::FolderWanted searchRule(const QStringList& dirNames)
{
    // Installed dependencies hold build folders of their own (compiled add-ons among them);
    // deleting those breaks the packages, so they are searched only when asked for by name.
    const QString dependencies = QStringLiteral("node_modules");
    const bool passDependencies = !dirNames.contains(dependencies);
    return [dirNames, dependencies, passDependencies](QByteArrayView name) {
        const auto decoded = Platform::decodeFileName(name);
        if (!decoded)
            return Platform::FolderVerdict::enter;
        if (passDependencies && *decoded == dependencies)
            return Platform::FolderVerdict::skip;
        return PathNames::matchesAny(*decoded, dirNames) ? Platform::FolderVerdict::take
                                                         : Platform::FolderVerdict::enter;
    };
}

std::optional<QString> foundFolder(const QByteArray& path)
{
    // What is found may be deleted: a path is used only when its text is exact.
    const auto decoded = Platform::decodeFileName(path);
    if (!decoded || !decoded->startsWith(QLatin1Char('/'))
        || *decoded == Platform::homeFolder() + QStringLiteral("/.gradle"))
        return std::nullopt;
    return decoded;
}

QStringList findDirectories(const QStringList& roots, const QStringList& dirNames)
{
    if (dirNames.isEmpty())
        return {};
    // Searched in this process: a scan of many projects would otherwise start a `find` for each.
    // A root is never a match itself (a project folder may well be named "build"), and no other
    // mount is entered, since what is found here may be deleted.
    const Platform::FolderWanted rule = searchRule(dirNames);
    QStringList found;
    for (const QString& root : roots) {
        if (!QFileInfo::exists(root))
            continue;
        for (const QByteArray& bytes : Platform::findFolders(root, rule)) {
            if (const std::optional<QString> path = foundFolder(bytes))
                found.append(*path);
        }
    }
    return found;
}

QStringList sweepTargets(const QString& root, const QStringList& subpaths, const QStringList& exclude)
{
    const auto entries = Platform::folderEntries(root);
    if (!entries)
        return {};
    QStringList targets;
    for (const Platform::FolderEntry& entry : *entries) {
        // An application's folder linked in from elsewhere is not this home's to clean.
        if (!entry.isFolder || exclude.contains(entry.name))
            continue;
        const QString folder = root + QLatin1Char('/') + entry.name;
        for (const QString& subpath : subpaths) {
            if (realFolderBelow(folder, subpath))
                targets.append(folder + QLatin1Char('/') + subpath);
        }
    }
    return targets;
}

QStringList allButNewestDirs(const QString& parent)
{
    auto entries = Platform::folderEntries(parent);
    if (!entries || entries->size() < 2)
        return {};
    std::stable_sort(entries->begin(), entries->end(),
                     [](const Platform::FolderEntry& a, const Platform::FolderEntry& b) {
                         return NumericOrder::compare(a.name, b.name) < 0;
                     });
    // The newest version is a folder: a stray file such as "README" sorts above every
    // version number and must not be mistaken for the one to keep.
    const auto newest = std::find_if(entries->rbegin(), entries->rend(),
                                     [](const Platform::FolderEntry& entry) { return entry.isFolder; });
    if (newest == entries->rend())
        return {};
    const QString kept = newest->name;
    const QString base = PathNames::withoutTrailingSlashes(parent);
    QStringList older;
    for (const Platform::FolderEntry& entry : *entries) {
        if (entry.name != kept)
            older.append(base == QLatin1String("/") ? base + entry.name : base + QLatin1Char('/') + entry.name);
    }
    return older;
}

qint64 scanSize(const CleanupTask& task)
{
    return std::visit(
        [](const auto& kind) -> qint64 {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TaskKind::DirectoryContents>)
                return contentsSize(kind.paths);
            else if constexpr (std::is_same_v<Kind, TaskKind::FindAndRemove>)
                return foldersSize(findDirectories(kind.root, kind.dirNames));
            else if constexpr (std::is_same_v<Kind, TaskKind::Commands>)
                return contentsSize(kind.scanPaths);
            else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>)
                return foldersSize(allButNewestDirs(kind.parent));
            else if constexpr (std::is_same_v<Kind, TaskKind::ProjectSweep>)
                return foldersSize(findDirectories(discoverProjectRoots(false), kind.dirNames));
            else
                return contentsSize(sweepTargets(kind.root, kind.subpaths, kind.exclude));
        },
        task.kind);
}

qint64 freeDiskSpace()
{
    return Platform::volumeAvailableBytes();
}

qint64 totalDiskSpace()
{
    return Platform::volumeTotalBytes();
}

qint64 usedDiskSpace()
{
    return Platform::volumeUsedBytes();
}

double usedShare(qint64 used, qint64 free)
{
    const double whole = double(std::max<qint64>(used, 0)) + double(std::max<qint64>(free, 0));
    return whole > 0 ? double(std::max<qint64>(used, 0)) / whole : 0.0;
}

} // namespace Engine
