#include "engine/apps/InstalledApp.h"

#include "engine/common/Background.h"
#include "platform/BundleInfo.h"
#include "platform/FileFacts.h"
#include "platform/FolderEntries.h"
#include "platform/RealPath.h"

#include <QSet>

namespace AppScanner {

namespace {

// 2001-01-01 00:00:00 UTC, the reference date of the system the bundles come from: dates at or
// before it are placeholders, not changes.
constexpr qint64 referenceNanoseconds = 978'307'200LL * 1'000'000'000;

const QLatin1String bundleEnding(".app");

QString withoutBundleEnding(const QString& fileName)
{
    // A name that is only the ending has no extension to take away.
    return fileName.size() > bundleEnding.size() ? fileName.chopped(bundleEnding.size()) : fileName;
}

// The real place of a listed entry: its folder's real path and its name, unless it is a link.
struct Place {
    const std::optional<QString>& realFolder;
    const Platform::FolderEntry& entry;
};

// The bundles to read, in listing order, each path once.
class Listing {
public:
    explicit Listing(const Roots& roots)
        : systemPrefix_(roots.systemPrefix)
    {
        // The prefix may itself lead through links (a test's temporary folder).
        if (const auto real = Platform::realPath(roots.systemPrefix))
            realSystemPrefix_ = *real + QLatin1Char('/');
    }

    void add(const QString& path, const Place& place)
    {
        if (met_.contains(path))
            return;
        met_.insert(path);
        const QString resolved = place.entry.isLink || !place.realFolder
            ? Platform::realPath(path).value_or(path)
            : *place.realFolder + QLatin1Char('/') + place.entry.name;
        if (resolved.startsWith(systemPrefix_)
            || (!realSystemPrefix_.isEmpty() && resolved.startsWith(realSystemPrefix_)))
            return;
        bundles_.append(path);
    }

    const QStringList& bundles() const { return bundles_; }

private:
    QString systemPrefix_;
    QString realSystemPrefix_;
    QSet<QString> met_;
    QStringList bundles_;
};

InstalledApp readBundle(const QString& path)
{
    const Platform::BundleInfo info = Platform::bundleInfo(path);
    InstalledApp app;
    app.path = path;
    app.name = withoutBundleEnding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    app.names.append(app.name);
    for (const char* key : {"CFBundleName", "CFBundleDisplayName"}) {
        const QString value = info.value(QLatin1String(key));
        if (!value.isEmpty())
            app.names.append(value);
    }
    app.bundleID = info.value(QStringLiteral("CFBundleIdentifier"));
    app.version = info.contains(QStringLiteral("CFBundleShortVersionString"))
        ? info.value(QStringLiteral("CFBundleShortVersionString"))
        : info.value(QStringLiteral("CFBundleVersion"));
    app.updated = lastChanged(path);
    return app;
}

QList<Platform::FolderEntry> entriesOf(const QString& folder)
{
    return Platform::folderEntries(folder).value_or(QList<Platform::FolderEntry>());
}

} // namespace

QList<InstalledApp> installedApps(const Roots& roots)
{
    // Links are resolved only where there is one: the folders once each, the entries that are links.
    Listing listing(roots);
    for (const QString& root : {roots.applications, roots.userApplications}) {
        const QList<Platform::FolderEntry> entries = entriesOf(root);
        const std::optional<QString> realRoot = entries.isEmpty() ? std::nullopt : Platform::realPath(root);
        for (const Platform::FolderEntry& entry : entries) {
            if (entry.name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = root + QLatin1Char('/') + entry.name;
            if (entry.name.endsWith(bundleEnding)) {
                listing.add(path, {realRoot, entry});
            } else if (entry.isFolder || (entry.isLink && Platform::isFolder(path))) {
                const QList<Platform::FolderEntry> inner = entriesOf(path);
                const std::optional<QString> realFolder = entry.isLink || !realRoot
                    ? Platform::realPath(path)
                    : std::optional(*realRoot + QLatin1Char('/') + entry.name);
                for (const Platform::FolderEntry& bundle : inner) {
                    if (bundle.name.endsWith(bundleEnding))
                        listing.add(path + QLatin1Char('/') + bundle.name, {realFolder, bundle});
                }
            }
        }
    }
    // Each bundle is read on its own: several at once, each waiting on the disk for its files.
    return Background::mapped(listing.bundles(), readBundle);
}

std::optional<QDateTime> lastChanged(const QString& bundlePath)
{
    std::optional<qint64> newest;
    for (const QString& path :
         {bundlePath, bundlePath + QStringLiteral("/Contents"), bundlePath + QStringLiteral("/Contents/Info.plist")}) {
        const auto modified = Platform::modifiedNanoseconds(path);
        if (modified && *modified > referenceNanoseconds && (!newest || *modified > *newest))
            newest = modified;
    }
    if (!newest)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*newest / 1'000'000, Qt::UTC);
}

} // namespace AppScanner
