#include "engine/apps/Removable.h"

#include "engine/common/PathDisplay.h"
#include "platform/RealPath.h"

#include <QFileInfo>

#include <optional>

namespace AppScanner {

namespace {

bool existsAsEntry(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// The folder's real path: its deepest part that exists with its links resolved, followed by
// the missing rest as text. Nothing when that part cannot be resolved.
std::optional<QString> realFolder(const QString& folder)
{
    QString existing = folder;
    QString missing;
    while (!existsAsEntry(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return std::nullopt;
        missing.prepend(existing.mid(slash));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const auto real = Platform::realPath(existing);
    if (!real)
        return std::nullopt;
    return *real == QLatin1String("/") && !missing.isEmpty() ? missing : *real + missing;
}

// How many components the path has below the library folder (both given in the same form);
// -1 when it is not below it.
qsizetype depthBelow(const QString& path, const QString& library)
{
    const QString prefix = library.endsWith(QLatin1Char('/')) ? library : library + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return -1;
    return path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
}

} // namespace

QString standardizedPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    return Engine::standardized(path);
}

bool isRemovable(const QString& path, const Roots& roots)
{
    return RemovalPlaces(roots).placeOf(path).has_value();
}

LibraryPlace::LibraryPlace(const QString& home)
    : library_(home + QStringLiteral("/Library"))
    , realLibrary_(realFolder(library_))
{
}

bool LibraryPlace::holdsRemovable(const QString& folder) const
{
    if (!realLibrary_)
        return false;
    const std::optional<QString> real = realFolder(standardizedPath(folder));
    return real && depthBelow(*real, *realLibrary_) >= 1;
}

std::optional<RemovalPlace> LibraryPlace::placeOf(const QString& path) const
{
    // An entry inside a sub-folder, never such a folder itself.
    if (!realLibrary_ || depthBelow(path, library_) < 2)
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const std::optional<QString> realParent = realFolder(path.left(slash));
    if (!realParent || depthBelow(*realParent, *realLibrary_) < 1)
        return std::nullopt;
    return RemovalPlace {*realLibrary_, *realParent + path.mid(slash)};
}

RemovalPlaces::RemovalPlaces(const Roots& roots)
    : roots_(roots)
    , library_(roots.home)
{
    for (const QString& folder : {roots.applications, roots.userApplications})
        realApplications_.append(realFolder(folder).value_or(folder));
}

std::optional<RemovalPlace> RemovalPlaces::placeOf(const QString& path) const
{
    const QString standard = standardizedPath(path);
    if (standard.startsWith(roots_.home + QStringLiteral("/Library/")))
        return library_.placeOf(standard);
    if (!standard.endsWith(QLatin1String(".app")))
        return std::nullopt;
    const qsizetype slash = standard.lastIndexOf(QLatin1Char('/'));
    const QString parent = standard.left(slash);
    const QString realParent = realFolder(parent).value_or(parent);
    const QString folders[] = {roots_.applications, roots_.userApplications};
    for (qsizetype at = 0; at < 2; ++at) {
        if (!standard.startsWith(folders[at] + QLatin1Char('/')))
            continue;
        // Judged as text: a bundle listed through a linked sub-folder is the bundle the user
        // chose. It is reached from the opened Applications folder when it really lies there,
        // else from the folder that really holds it; its stamp tells whether it is still the one.
        const QString& real = realApplications_.at(at);
        const QString root = realParent == real || depthBelow(realParent, real) >= 1 ? real : realParent;
        return RemovalPlace {root, realParent + standard.mid(slash)};
    }
    return std::nullopt;
}

} // namespace AppScanner
