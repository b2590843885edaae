/*
 * Maps bundle identifiers to the places where applications lie on disk. The first lookup scans the
 * given application folders, then Downloads, Desktop and the Trash, and fills an index that later
 * lookups share. The scan runs once per object, so bundles that come or go afterwards are not
 * noticed.
 */
#include "platform/ApplicationLookup.h"

#include "platform/BundleInfo.h"
#include "platform/FolderEntries.h"
#include "platform/Home.h"

#include <QFileInfo>

namespace Platform {

namespace {

QList<FolderEntry> entriesOf(const QString& folder)
{
    // A folder that yields no listing counts as empty, so the scan goes on with the others.
    return folderEntries(folder).value_or(QList<FolderEntry>());
}

bool isBundleName(const QString& name)
{
    // The size test rejects an entry named just ".app"; the match is case-sensitive.
    return name.size() > 4 && name.endsWith(QLatin1String(".app"));
}

// The bundles directly in the folder and in its sub-folders (links to folders count).
QStringList bundlesIn(const QString& folder)
{
    QStringList bundles;
    for (const FolderEntry& entry : entriesOf(folder)) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        // Tested first, so a bundle is never searched for further bundles inside it.
        if (isBundleName(entry.name)) {
            bundles.append(path);
        } else if (entry.isFolder || (entry.isLink && QFileInfo(path).isDir())) {
            for (const FolderEntry& inner : entriesOf(path)) {
                if (isBundleName(inner.name))
                    bundles.append(path + QLatin1Char('/') + inner.name);
            }
        }
    }
    return bundles;
}

} // namespace

ApplicationLookup::ApplicationLookup(QStringList applicationFolders, QHash<QString, QString> knownIdentifiers)
    : applicationFolders_(std::move(applicationFolders))
    , knownIdentifiers_(std::move(knownIdentifiers))
{
}

void ApplicationLookup::build() const
{
    const QString home = homeFolder();
    const QString trash = trashFolder() + QStringLiteral("/files");
    QStringList folders = applicationFolders_;
    folders << home + QStringLiteral("/Downloads") << home + QStringLiteral("/Desktop") << trash;
    for (const QString& folder : folders) {
        for (const QString& bundle : bundlesIn(folder)) {
            const auto known = knownIdentifiers_.constFind(bundle);
            // A known identifier spares reading the bundle's info; lower case here and in the
            // lookup makes matching ignore case.
            const QString id = (known != knownIdentifiers_.constEnd()
                                    ? *known
                                    : bundleInfo(bundle).value(QStringLiteral("CFBundleIdentifier")))
                                   .toLower();
            if (id.isEmpty())
                continue;
            const bool inTrash = bundle.startsWith(trash + QLatin1Char('/'))
                || bundle.contains(QLatin1String("/.Trash/")) || bundle.contains(QLatin1String("/.Trash-"));
            const auto indexed = index_.constFind(id);
            // The first copy found wins, except that one outside the Trash replaces a trashed one:
            // trashed, then installed, then another installed leaves the second.
            if (indexed == index_.constEnd() || (indexed->inTrash && !inTrash))
                index_.insert(id, {bundle, inTrash});
        }
    }
}

std::optional<ApplicationLocation> ApplicationLookup::find(const QString& bundleID) const
{
    // Concurrent first callers wait here until the index is complete; after that it is only read.
    std::call_once(built_, [this] { build(); });
    const auto found = index_.constFind(bundleID.toLower());
    if (bundleID.isEmpty() || found == index_.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace Platform
