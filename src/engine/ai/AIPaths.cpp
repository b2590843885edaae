/*
 * Turns the catalog's path patterns into real paths and lists what folders hold. `expand` and
 * `resolve` deal with `~/` and a trailing `*`, `entries` goes down to a fixed depth, and
 * `unclaimed` gathers what no given path covers.
 */
#include "engine/ai/AIPaths.h"

#include "engine/ai/AICatalog.h"
#include "platform/FileFacts.h"
#include "platform/FolderEntries.h"

#include <algorithm>

namespace AICatalog {

namespace {

// A folder that cannot be listed counts as empty.
QList<Platform::FolderEntry> listing(const QString& dir)
{
    return Platform::folderEntries(dir).value_or(QList<Platform::FolderEntry> {});
}

QString child(const QString& dir, const QString& name)
{
    return dir + QLatin1Char('/') + name;
}

} // namespace

// Only a leading `~/` is replaced; `~` alone stays as it is.
QString expand(const QString& path, const QString& home)
{
    return path.startsWith(QLatin1String("~/")) ? home + path.mid(1) : path;
}

bool isProtected(const QString& path, const QString& home)
{
    static const char* const guarded[]
        = {"/Library/Containers", "/Library/Group Containers", "/Documents", "/Desktop", "/Downloads"};
    for (const char* folder : guarded) {
        const QString root = home + QLatin1String(folder);
        // The added slash keeps `Documents2` from matching `Documents`.
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

QStringList resolve(const QString& path, const QString& home)
{
    const QString full = expand(path, home);
    if (!full.endsWith(QLatin1Char('*')))
        return Platform::exists(full) ? QStringList {full} : QStringList {};
    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString parent = full.left(slash);
    // For `/a/mlx*` the parent is `/a` and the stem `mlx`, which also matches `mlx` itself. A bare
    // `*` leaves an empty stem and matches every entry.
    const QString stem = full.mid(slash + 1).chopped(1);
    QStringList matches;
    for (const Platform::FolderEntry& entry : listing(parent)) {
        if (entry.name.startsWith(stem))
            matches.append(child(parent, entry.name));
    }
    return matches;
}

QStringList entries(const QString& dir, int depth)
{
    QStringList found;
    for (const Platform::FolderEntry& entry : listing(dir)) {
        // Hidden entries are skipped at each level, not just the last.
        if (entry.name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = child(dir, entry.name);
        if (depth <= 1)
            found.append(path);
        else if (Platform::isFolder(path))
            found += entries(path, depth - 1);
    }
    return found;
}

// Claims must be full paths spelled as `child` builds them, without a trailing slash.
QStringList unclaimed(const QString& dir, const QSet<QString>& claimed)
{
    QStringList taken;
    for (const Platform::FolderEntry& entry : listing(dir)) {
        if (entry.name == QLatin1String(".DS_Store"))
            continue;
        const QString path = child(dir, entry.name);
        if (claimed.contains(path))
            continue;
        const QString inside = path + QLatin1Char('/');
        const bool holdsClaims
            = std::any_of(claimed.begin(), claimed.end(), [&inside](const QString& c) { return c.startsWith(inside); });
        // A folder holding claims is opened, not taken whole: with `models/a` claimed, `models/b`
        // is returned instead of `models`, which would include `a` again.
        if (holdsClaims)
            taken += unclaimed(path, claimed);
        else
            taken.append(path);
    }
    return taken;
}

} // namespace AICatalog
