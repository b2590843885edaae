#include "engine/common/NumericOrder.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathNames.h"
#include "engine/projects/ProjectDiscovery.h"

#include "platform/FileStamp.h"
#include "platform/FolderEntries.h"
#include "platform/FolderSearch.h"
#include "platform/Home.h"
#include "platform/Volume.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

// Measuring: sizes with `du`, folder searches with `find`, and the folder choices of the
// catalog's task kinds.
namespace Engine {

namespace {

// The first non-empty tab-separated field of a `du` record as a signed decimal count.
std::optional<qint64> blocksOf(const QByteArray& record)
{
    const QList<QByteArray> fields = record.split('\t');
    const auto first = std::find_if(fields.begin(), fields.end(), [](const QByteArray& f) { return !f.isEmpty(); });
    if (first == fields.end())
        return std::nullopt;
    const QByteArray& field = *first;
    const qsizetype digitsFrom = field.startsWith('+') || field.startsWith('-') ? 1 : 0;
    if (digitsFrom == field.size())
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < field.size(); ++i) {
        if (field.at(i) < '0' || field.at(i) > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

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

} // namespace

qint64 size(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        if (presentUnlinked(path))
            existing.append(path);
    }
    if (existing.isEmpty())
        return 0;
    // du's exit status is ignored: it is not 0 when one folder was unreadable, and the
    // readable ones still count. Records end with NUL, which no path can hold: a line feed in
    // a folder's name cannot start a forged record.
    const ToolOutput output = Platform::runToolStandardOutput(
        QStringList {QStringLiteral("du"), QStringLiteral("-0"), QStringLiteral("-sk")} + existing);
    qint64 total = 0;
    for (const QByteArray& record : output.bytes.split('\0')) {
        const auto blocks = blocksOf(record);
        qint64 bytes = 0;
        // A count beyond what 64 bits hold in bytes is no measurement; a sum beyond it stops there.
        if (!blocks || __builtin_mul_overflow(*blocks, qint64(1024), &bytes))
            continue;
        if (__builtin_add_overflow(total, bytes, &total))
            total = bytes > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return total;
}

QList<qint64> sizeOfEach(const QStringList& paths)
{
    QList<qint64> sizes(paths.size(), 0);
    QHash<QByteArray, qsizetype> indexOf;
    QStringList existing;
    for (qsizetype at = 0; at < paths.size(); ++at) {
        const QByteArray name = QFile::encodeName(paths.at(at));
        if (presentUnlinked(paths.at(at)) && !indexOf.contains(name)) {
            indexOf.insert(name, at);
            existing.append(paths.at(at));
        }
    }
    if (existing.isEmpty())
        return sizes;
    // Each record names its path after a tab and ends in NUL, which no path holds: a path that
    // vanished before `du` reached it leaves no record and moves no size onto another path.
    const ToolOutput output = Platform::runToolStandardOutput(
        QStringList {QStringLiteral("du"), QStringLiteral("-0"), QStringLiteral("-sk"), QStringLiteral("--")}
        + existing);
    for (const QByteArray& record : output.bytes.split('\0')) {
        const qsizetype tab = record.indexOf('\t');
        const auto at = tab < 0 ? indexOf.cend() : indexOf.constFind(record.mid(tab + 1));
        const auto blocks = at == indexOf.cend() ? std::nullopt : blocksOf(record.left(tab));
        qint64 bytes = 0;
        if (blocks && !__builtin_mul_overflow(*blocks, qint64(1024), &bytes))
            sizes[*at] = bytes;
    }
    return sizes;
}

// What a clean would free from these folders: their size less the folders' own blocks, which
// stay behind (an empty folder takes a block on most Linux file systems and would otherwise
// always show as something to clean).
qint64 contentsSize(const QStringList& folders)
{
    qint64 own = 0;
    for (const QString& folder : folders) {
        const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(folder);
        if (stamp && stamp->folder)
            own += stamp->allocatedBytes;
    }
    return std::max<qint64>(0, size(folders) - own);
}

QStringList findDirectories(const QString& root, const QStringList& dirNames)
{
    return findDirectories(QStringList {root}, dirNames);
}

QStringList findDirectories(const QStringList& roots, const QStringList& dirNames)
{
    if (dirNames.isEmpty())
        return {};
    // Installed dependencies hold build folders of their own (compiled add-ons among them);
    // deleting those breaks the packages, so they are searched only when asked for by name.
    const QString dependencies = QStringLiteral("node_modules");
    const bool passDependencies = !dirNames.contains(dependencies);
    const auto verdict = [&](QByteArrayView name) {
        const auto decoded = Platform::decodeFileName(name);
        if (!decoded)
            return Platform::FolderVerdict::enter;
        if (passDependencies && *decoded == dependencies)
            return Platform::FolderVerdict::skip;
        return PathNames::matchesAny(*decoded, dirNames) ? Platform::FolderVerdict::take
                                                         : Platform::FolderVerdict::enter;
    };
    // Searched in this process: a scan of many projects would otherwise start a `find` for each
    // besides its `du`s. A root is never a match itself (a project folder may well be named
    // "build"), and no other mount is entered, since what is found here may be deleted. A path
    // is used only when its text is exact.
    const QString gradleHome = Platform::homeFolder() + QStringLiteral("/.gradle");
    QStringList found;
    for (const QString& root : roots) {
        if (!QFileInfo::exists(root))
            continue;
        for (const QByteArray& bytes : Platform::findFolders(root, verdict)) {
            const auto path = Platform::decodeFileName(bytes);
            if (path && path->startsWith(QLatin1Char('/')) && *path != gradleHome)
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
                return size(findDirectories(kind.root, kind.dirNames));
            else if constexpr (std::is_same_v<Kind, TaskKind::Commands>)
                return contentsSize(kind.scanPaths);
            else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>)
                return size(allButNewestDirs(kind.parent));
            else if constexpr (std::is_same_v<Kind, TaskKind::ProjectSweep>)
                return size(findDirectories(discoverProjectRoots(false), kind.dirNames));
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
