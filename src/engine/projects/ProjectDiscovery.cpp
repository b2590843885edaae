#include "engine/projects/ProjectDiscovery.h"

#include "engine/common/PathNames.h"
#include "platform/FileStamp.h"
#include "platform/FolderEntries.h"
#include "platform/FolderReader.h"
#include "platform/Home.h"
#include "platform/RealPath.h"
#include "platform/ToolRunner.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace Engine {

namespace {

QMutex rootsLock;
std::optional<QStringList> rememberedRoots;

QStringList discoveryArguments(const QString& home)
{
    QStringList arguments {QStringLiteral("find"),      home,
                           QStringLiteral("-maxdepth"), QStringLiteral("4"),
                           QStringLiteral("("),         QStringLiteral("-name"),
                           QStringLiteral(".git"),      QStringLiteral("-print0"),
                           QStringLiteral("-prune"),    QStringLiteral(")"),
                           QStringLiteral("-o"),        QStringLiteral("("),
                           QStringLiteral("-name"),     QStringLiteral(".*")};
    for (const QString& name : discoveryPrunes)
        arguments += {QStringLiteral("-o"), QStringLiteral("-name"), name};
    arguments += {QStringLiteral(")"), QStringLiteral("-prune"), QStringLiteral("-o"), QStringLiteral("(")};
    for (qsizetype i = 0; i < projectMarkers.size(); ++i) {
        if (i > 0)
            arguments.append(QStringLiteral("-o"));
        arguments += {QStringLiteral("-name"), projectMarkers.at(i)};
    }
    arguments += {QStringLiteral(")"), QStringLiteral("-print0")};
    return arguments;
}

bool isMarkerOrRepository(const QString& name)
{
    return name == QLatin1String(".git") || PathNames::matchesAny(name, projectMarkers);
}

// The folders holding what `find` printed. A record counts only when its text is exact and it
// is a marker or ".git" strictly inside the home folder: a name holding a line feed is one
// record, and nothing outside the home folder can become a root.
QStringList candidateRoots(const QByteArray& output, const QString& home)
{
    const QString prefix = home + QLatin1Char('/');
    QSet<QString> seen;
    QStringList roots;
    for (const QByteArray& record : output.split('\0')) {
        const auto path = Platform::decodeFileName(record);
        if (!path || !path->startsWith(prefix))
            continue;
        const qsizetype slash = path->lastIndexOf(QLatin1Char('/'));
        if (!isMarkerOrRepository(path->mid(slash + 1)))
            continue;
        const QString root = path->left(slash);
        if (root.size() > home.size() && !seen.contains(root)) {
            seen.insert(root);
            roots.append(root);
        }
    }
    return roots;
}

// The identity of the folder at the path: the folder a link there leads to.
std::optional<Platform::FileIdentity> identityOf(const QString& path)
{
    const std::optional<QString> real = Platform::realPath(path);
    const std::optional<Platform::FileStamp> stamp = real ? Platform::fileStamp(*real) : std::nullopt;
    if (!stamp || !stamp->folder)
        return std::nullopt;
    return Platform::FileIdentity {stamp->device, stamp->inode};
}

// A marker left loose in the home folder or a folder of the user's own files (a package.json
// saved to Downloads, a repository started in Documents) does not make that folder a project:
// its build folders would be the user's. The folders are told apart by what they are, not by their
// paths, so the same folder reached by another path (a bind mount of Downloads, a second
// mount of a disk) is no project either. A folder reached by two paths is listed once, by the
// first in order. Projects inside a personal folder still count.
QStringList withoutPersonalAndRepeatedFolders(QStringList roots)
{
    std::set<std::pair<quint64, quint64>> seen;
    for (const QString& folder : Platform::personalFolders() + QStringList {Platform::homeFolder()}) {
        if (const auto identity = identityOf(folder))
            seen.insert({identity->device, identity->inode});
    }
    std::sort(roots.begin(), roots.end());
    roots.removeIf([&](const QString& root) {
        const std::optional<Platform::FileStamp> stamp = Platform::fileStamp(root);
        return stamp && !seen.insert({stamp->device, stamp->inode}).second;
    });
    return roots;
}

// Sorted, a root inside another kept root left out.
QStringList outermost(QStringList roots)
{
    std::sort(roots.begin(), roots.end());
    QSet<QString> kept;
    QStringList result;
    for (const QString& root : roots) {
        if (!PathNames::liesInside(root, kept)) {
            kept.insert(root);
            result.append(root);
        }
    }
    return result;
}

} // namespace

QStringList discoverProjectRoots(bool refresh)
{
    if (!refresh) {
        QMutexLocker locker(&rootsLock);
        if (rememberedRoots)
            return *rememberedRoots;
    }
    const QString home = PathNames::withoutTrailingSlashes(Platform::homeFolder());
    const QStringList roots = outermost(
        withoutPersonalAndRepeatedFolders(candidateRoots(Platform::runToolStandardOutput(discoveryArguments(home)).bytes, home)));
    QMutexLocker locker(&rootsLock);
    rememberedRoots = roots;
    return roots;
}

} // namespace Engine
