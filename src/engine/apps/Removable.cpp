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

// The rule of ~/Library on a path and a library folder given in the same form: inside a
// sub-folder of it.
bool insideLibrarySubfolder(const QString& path, const QString& library)
{
    const QString prefix = library.endsWith(QLatin1Char('/')) ? library : library + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return false;
    return path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size() >= 2;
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
    return removablePlace(path, roots).has_value();
}

std::optional<RemovalPlace> removablePlace(const QString& path, const Roots& roots)
{
    const QString standard = standardizedPath(path);
    const QString library = roots.home + QStringLiteral("/Library");
    const qsizetype slash = standard.lastIndexOf(QLatin1Char('/'));
    if (standard.startsWith(library + QLatin1Char('/'))) {
        if (!insideLibrarySubfolder(standard, library))
            return std::nullopt;
        const auto realParent = realFolder(standard.left(slash));
        const auto realLibrary = realFolder(library);
        if (!realParent || !realLibrary || !insideLibrarySubfolder(*realParent + standard.mid(slash), *realLibrary))
            return std::nullopt;
        return RemovalPlace {*realLibrary, *realParent + standard.mid(slash)};
    }
    if (!standard.endsWith(QLatin1String(".app")))
        return std::nullopt;
    if (!standard.startsWith(roots.applications + QLatin1Char('/'))
        && !standard.startsWith(roots.userApplications + QLatin1Char('/')))
        return std::nullopt;
    // Judged as text: a bundle listed through a linked sub-folder is the bundle the user chose,
    // moved from the folder that really holds it.
    const QString parent = standard.left(slash);
    const QString realParent = realFolder(parent).value_or(parent);
    return RemovalPlace {realParent, realParent + standard.mid(slash)};
}

} // namespace AppScanner
