#include "engine/apps/AppSurvey.h"

#include "engine/apps/Claim.h"
#include "engine/apps/History.h"
#include "engine/apps/Library.h"
#include "engine/apps/OrphanKeys.h"
#include "engine/apps/Orphans.h"
#include "engine/apps/Text.h"
#include "engine/common/Background.h"
#include "platform/FileFacts.h"

#include <QHash>

#include <algorithm>

namespace AppScanner {

namespace {

QStringList sorted(QStringList paths)
{
    std::sort(paths.begin(), paths.end(), Text::codePointLess);
    return paths;
}

// The history's entries whose application is neither installed here nor known to the system
// anywhere outside a Trash.
QList<SeenApp> goneApps(const QList<SeenApp>& history, const QList<InstalledApp>& installed,
                        const SurveyContext& context)
{
    QSet<QString> installedIDs;
    for (const InstalledApp& app : installed)
        installedIDs.insert(app.bundleID.toLower());
    QList<SeenApp> gone;
    for (const SeenApp& seen : history) {
        if (!installedIDs.contains(seen.bundleID.toLower()) && !context.isInstalledAnywhere(seen.bundleID))
            gone.append(seen);
    }
    return gone;
}

// Each installed application with an identifier takes the place of the first entry with that
// identifier in any letter case, or joins the end. Nothing is ever removed.
QList<SeenApp> merged(QList<SeenApp> history, const QList<InstalledApp>& installed, const QDateTime& now)
{
    QHash<QString, qsizetype> firstEntry; // by lower-cased identifier
    for (qsizetype at = history.size() - 1; at >= 0; --at)
        firstEntry.insert(history.at(at).bundleID.toLower(), at);
    for (const InstalledApp& app : installed) {
        if (app.bundleID.isEmpty())
            continue;
        const SeenApp seen {app.bundleID, app.name, now};
        const QString key = app.bundleID.toLower();
        if (const auto found = firstEntry.constFind(key); found != firstEntry.constEnd()) {
            history[*found] = seen;
        } else {
            firstEntry.insert(key, history.size());
            history.append(seen);
        }
    }
    return history;
}

struct Listing {
    QList<Item> items;
    QList<Item> orphanCandidates; // the entries the orphan search looks at, before any claim
};

Listing listingOf(bool fullDiskAccess, const QString& home)
{
    Listing listing;
    listing.items = listLibrary(fullDiskAccess, home, mayBeOrphan, listing.orphanCandidates);
    return listing;
}

// The modification times of these paths, several read at once.
QHash<QString, std::optional<qint64>> modifiedTimes(const QStringList& paths)
{
    const QList<std::optional<qint64>> times
        = Background::mapped(paths, [](const QString& path) { return Platform::modifiedNanoseconds(path); });
    QHash<QString, std::optional<qint64>> byPath;
    byPath.reserve(paths.size());
    for (qsizetype at = 0; at < paths.size(); ++at)
        byPath.insert(paths.at(at), times.at(at));
    return byPath;
}

struct OrphanLookahead {
    OrphanKeys keys;
    QHash<QString, std::optional<qint64>> dates;
};

} // namespace

AppSurvey survey(bool fullDiskAccess)
{
    SurveyContext context;
    return survey(fullDiskAccess, context);
}

AppSurvey survey(bool fullDiskAccess, SurveyContext& context)
{
    // The process table, ~/Library and the history are read beside the applications: each of
    // them mostly waits for the disk, and none needs another.
    Background::SideStep<void> running([&context] { context.runningIDs(); });
    Background::SideStep<Listing> listing(
        [fullDiskAccess, home = context.roots().home] { return listingOf(fullDiskAccess, home); });
    Background::SideStep<QList<SeenApp>> seen([] { return readHistory(); });
    const QList<InstalledApp> installed = installedApps(context.roots());
    context.rememberBundles(installed);
    QList<Identity> identities; // made while ~/Library may still be being listed
    identities.reserve(installed.size());
    for (const InstalledApp& app : installed)
        identities.append(Identity(app.bundleID, app.names));
    Listing listed = listing.take();
    QList<Item> items = std::move(listed.items);
    // What the orphan search needs of the whole listing is made while the claims run: what the
    // key alone says of each of its keys; then, side by side, the keys in order and the dates of
    // the entries that the claims may leave to it.
    Background::SideStep<OrphanLookahead> lookahead(
        [candidates = std::move(listed.orphanCandidates), &installed, &context] {
            const KeyReasons reasons = keyReasons(candidates, knownApps(installed, context));
            Background::SideStep<QHash<QString, std::optional<qint64>>> dates(
                [&candidates, &reasons] { return modifiedTimes(pathsToDate(candidates, reasons)); });
            OrphanKeys keys(reasons);
            return OrphanLookahead {std::move(keys), dates.take()};
        });

    // The history is written, and the registry asked which of its applications are gone,
    // while the installed ones claim.
    const QList<SeenApp> history = seen.take();
    Background::SideStep<void> saved(
        [history, installed, now = context.now()] { saveHistory(merged(history, installed, now)); });
    Background::SideStep<QList<SeenApp>> goneFound(
        [&history, &installed, &context] { return goneApps(history, installed, context); });

    const LibraryPlace library(context.roots().home);
    QSet<QString> assignedNested;
    const QList<Claimed> files = claim(identities, items, assignedNested, library);
    AppSurvey result;
    for (qsizetype at = 0; at < installed.size(); ++at)
        result.apps.append({installed.at(at), sorted(files.at(at).paths), sorted(files.at(at).byIdentifier)});

    const QList<SeenApp> gone = goneFound.take();
    QList<Identity> goneIdentities;
    for (const SeenApp& app : gone)
        goneIdentities.append(Identity(app.bundleID, {app.name}));
    const QList<Claimed> left = claim(goneIdentities, items, assignedNested, library);
    for (qsizetype at = 0; at < gone.size(); ++at) {
        if (!left.at(at).paths.isEmpty())
            result.leftovers.append(
                {gone.at(at).name, gone.at(at).bundleID, sorted(left.at(at).paths), gone.at(at).lastSeen});
    }

    // A folder holding what an application received is never offered whole.
    const QSet<QString> holding = foldersHolding(assignedNested);
    items.removeIf([&holding](const Item& item) { return holding.contains(item.path); });
    OrphanLookahead ahead = lookahead.take();
    context.rememberModifiedTimes(std::move(ahead.dates));
    Orphans orphans = findOrphans(items, ahead.keys, context);
    result.leftovers += orphans.found;
    result.skipped = std::move(orphans.skipped);

    saved.wait();
    running.wait();
    return result;
}

} // namespace AppScanner
