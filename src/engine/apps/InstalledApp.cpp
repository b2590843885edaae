#include "engine/apps/InstalledApp.h"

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

class Listing {
public:
    explicit Listing(const Roots& roots)
        : systemPrefix_(roots.systemPrefix)
    {
        // The prefix may itself lead through links (a test's temporary folder).
        if (const auto real = Platform::realPath(roots.systemPrefix))
            realSystemPrefix_ = *real + QLatin1Char('/');
    }

    void add(const QString& path)
    {
        if (met_.contains(path))
            return;
        met_.insert(path);
        const QString resolved = Platform::realPath(path).value_or(path);
        if (resolved.startsWith(systemPrefix_) || (!realSystemPrefix_.isEmpty() && resolved.startsWith(realSystemPrefix_)))
            return;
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
        apps_.append(std::move(app));
    }

    QList<InstalledApp> take() { return std::move(apps_); }

private:
    QString systemPrefix_;
    QString realSystemPrefix_;
    QSet<QString> met_;
    QList<InstalledApp> apps_;
};

QList<Platform::FolderEntry> entriesOf(const QString& folder)
{
    return Platform::folderEntries(folder).value_or(QList<Platform::FolderEntry>());
}

} // namespace

QList<InstalledApp> installedApps(const Roots& roots)
{
    Listing listing(roots);
    for (const QString& root : {roots.applications, roots.userApplications}) {
        for (const Platform::FolderEntry& entry : entriesOf(root)) {
            if (entry.name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = root + QLatin1Char('/') + entry.name;
            if (entry.name.endsWith(bundleEnding)) {
                listing.add(path);
            } else if (entry.isFolder || Platform::isFolder(path)) {
                for (const Platform::FolderEntry& inner : entriesOf(path)) {
                    if (inner.name.endsWith(bundleEnding))
                        listing.add(path + QLatin1Char('/') + inner.name);
                }
            }
        }
    }
    return listing.take();
}

std::optional<QDateTime> lastChanged(const QString& bundlePath)
{
    std::optional<qint64> newest;
    for (const QString& path : {bundlePath, bundlePath + QStringLiteral("/Contents"),
                                bundlePath + QStringLiteral("/Contents/Info.plist")}) {
        const auto modified = Platform::modifiedNanoseconds(path);
        if (modified && *modified > referenceNanoseconds && (!newest || *modified > *newest))
            newest = modified;
    }
    if (!newest)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*newest / 1'000'000, Qt::UTC);
}

} // namespace AppScanner
