#include "engine/apps/Removable.h"

#include "platform/RealPath.h"

#include <QDir>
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
    return QDir::cleanPath(path);
}

bool isRemovable(const QString& path, const Roots& roots)
{
    const QString standard = standardizedPath(path);
    const QString library = roots.home + QStringLiteral("/Library");
    if (standard.startsWith(library + QLatin1Char('/'))) {
        // An entry inside a sub-folder, never such a folder itself.
        if (depthBelow(standard, library) < 2)
            return false;
        return LibraryPlace(roots.home).holdsRemovable(standard.left(standard.lastIndexOf(QLatin1Char('/'))));
    }
    if (!standard.endsWith(QLatin1String(".app")))
        return false;
    return standard.startsWith(roots.applications + QLatin1Char('/'))
        || standard.startsWith(roots.userApplications + QLatin1Char('/'));
}

LibraryPlace::LibraryPlace(const QString& home)
    : realLibrary_(realFolder(home + QStringLiteral("/Library")))
{
}

bool LibraryPlace::holdsRemovable(const QString& folder) const
{
    if (!realLibrary_)
        return false;
    const std::optional<QString> real = realFolder(standardizedPath(folder));
    return real && depthBelow(*real, *realLibrary_) >= 1;
}

} // namespace AppScanner
