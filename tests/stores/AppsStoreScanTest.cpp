/*
 * Scans real bundles and Library entries laid out on disk, then checks what the store lists, in
 * which order, and which ticks outlive a second scan. The scanning tests create their files first,
 * let the event loop carry the scan to its end and then read the store's lists and totals. Where a
 * state in the middle of a scan matters, a handler on `changed` captures it. The last two tests
 * run no scan: they fill a single record by hand and check how it is protected or identified.
 */
#include "AppsStoreFixture.h"
#include "platform/Executable.h"
#include "platform/FullDiskAccess.h"

#include <QDir>

class AppsStoreScanTest : public AppsStoreFixture {};

TEST_F(AppsStoreScanTest, AScanSizesListsLeftoversAndPrunesTheTicks)
{
    const QString big = addApp("Big", "com.acme.big", 400'000);
    const QString small = addApp("Small", "com.acme.small", 40'000);
    const QString apple = addApp("Notes", "com.apple.Notes", 100'000);
    const QString vanishing = addApp("Vanishing", "com.acme.vanishing", 4096);
    // The cache lifts Small from 40,000 to about 240,000 bytes, past Notes at 100,000. The order
    // expected below therefore holds only if Library files count towards an application's size.
    makeFile("Library/Caches/com.acme.small/cache.db", 200'000);
    remember({{"com.gone.large", "Large Gone"}, {"com.gone.empty", "Empty Gone"}, {"com.gone.small", "Small Gone"}});
    makeFile("Library/Caches/com.gone.large/data", 300'000);
    makeFile("Library/Preferences/com.gone.large.plist", 100);
    makeFile("Library/Preferences/com.gone.empty.plist", 0);
    makeFile("Library/Caches/com.gone.small/data", 5000);
    Platform::setFullDiskAccessForTesting(false);

    AppsStore store;
    // The store reports access until a scan has asked the platform, so the denial set above shows
    // only after scanToEnd().
    EXPECT_TRUE(store.fullDiskAccess());
    scanToEnd(store);
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.fullDiskAccess());
    EXPECT_EQ(store.found(), 4);
    EXPECT_EQ(store.sized(), 4);
    ASSERT_TRUE(store.lastScanned());
    EXPECT_EQ(pathsOf(store.apps()), QStringList({big, small, apple, vanishing}));
    const AppInfo* withLibrary = find(store, small);
    ASSERT_TRUE(withLibrary);
    EXPECT_EQ(withLibrary->libraryPaths, QStringList({library("Caches/com.acme.small")}));
    EXPECT_EQ(withLibrary->bytes, withLibrary->bundleBytes + withLibrary->libraryBytes);
    EXPECT_EQ(store.totalBytes(), [&] {
        qint64 total = 0;
        for (const AppInfo& app : store.apps())
            total += app.bytes;
        return total;
    }());

    // The empty leftover is dropped; the others are largest first.
    ASSERT_EQ(store.leftovers().size(), 2);
    EXPECT_EQ(store.leftovers().at(0).id(), "com.gone.large");
    EXPECT_EQ(store.leftovers().at(0).paths,
              QStringList({library("Caches/com.gone.large"), library("Preferences/com.gone.large.plist")}));
    EXPECT_TRUE(store.leftovers().at(0).lastSeen);
    EXPECT_EQ(store.leftovers().at(1).id(), "com.gone.small");
    EXPECT_EQ(store.leftoverBytes(), store.leftovers().at(0).bytes + store.leftovers().at(1).bytes);

    // Ticks of a protected application, of a vanished one and of a vanished leftover go.
    store.setSelectedApps({big, apple, vanishing, "/nowhere.app"});
    // Setting the selection filters nothing by protection: Notes still counts here although it is
    // protected, and loses its tick only in the next scan. The unknown path adds no bytes.
    EXPECT_EQ(store.selectedAppBytes(),
              find(store, big)->bytes + find(store, apple)->bytes + find(store, vanishing)->bytes);
    store.toggleAllLeftovers();
    // Both deletions come between the scans, so the second scan meets ticks whose files are gone.
    // Notes stays on disk: it keeps its row and loses only its tick.
    ASSERT_TRUE(QDir(vanishing).removeRecursively());
    ASSERT_TRUE(QDir(library("Caches/com.gone.small")).removeRecursively());
    scanToEnd(store);
    EXPECT_EQ(store.selectedApps(), QSet<QString>({big}));
    EXPECT_EQ(store.selectedLeftovers(), QSet<QString>({"com.gone.large"}));
    EXPECT_EQ(pathsOf(store.apps()), QStringList({big, small, apple}));
}

TEST_F(AppsStoreScanTest, AnUninstalledAppLeavesTheListBeforeAnyIsSized)
{
    const QString kept = addApp("Kept", "com.acme.kept", 8192);
    const QString removed = addApp("Removed", "com.acme.removed", 800'000);
    AppsStore store;
    scanToEnd(store);
    ASSERT_EQ(pathsOf(store.apps()), QStringList({removed, kept}));

    ASSERT_TRUE(QDir(removed).removeRecursively());
    // Empty optionals make the comparisons at the end fail if the awaited moment never comes; a
    // plain empty list or 0 could not tell that apart.
    std::optional<QStringList> whenFound;
    std::optional<int> sizedWhenFound;
    // `found` takes the survey's count (one now, two before) once the survey returns.
    QObject::connect(&store, &AppsStore::changed, &store, [&] {
        // Only the first change with the new count is kept. Later ones arrive as sizing goes on,
        // when the list and the sized count say nothing about the moment the survey returned.
        if (store.scanning() && store.found() == 1 && !whenFound) {
            whenFound = pathsOf(store.apps());
            sizedWhenFound = store.sized();
        }
    });
    scanToEnd(store);
    EXPECT_EQ(store.found(), 1);
    EXPECT_EQ(whenFound, QStringList({kept}));
    EXPECT_EQ(sizedWhenFound, 0);
}

TEST_F(AppsStoreScanTest, AnAppOfEqualSizeGoesAfterTheOneSizedEarlier)
{
    const QStringList bundles = {addApp("One", "com.acme.one", 8192), addApp("Two", "com.acme.two", 8192),
                                 addApp("Three", "com.acme.three", 8192), addApp("Large", "com.acme.large", 80'000)};
    AppsStore store;
    QStringList sizingOrder;
    QObject::connect(&store, &AppsStore::changed, &store, [&] {
        // The order in which the equal three get sized is not fixed, so the test learns it from
        // the order in which paths first appear in the list.
        for (const AppInfo& app : store.apps()) {
            if (!sizingOrder.contains(app.path))
                sizingOrder.append(app.path);
        }
    });
    scanToEnd(store);
    // Large owes its first place to its size, not to its turn, so it is taken out and put back in
    // front.
    sizingOrder.removeAll(bundles.at(3));
    EXPECT_EQ(pathsOf(store.apps()), QStringList({bundles.at(3)}) + sizingOrder);
    // Rows 1 and 3 are the first and last of the small three. Equal bytes there, in a list sorted
    // by size, show that all three really tie.
    EXPECT_EQ(store.apps().at(1).bytes, store.apps().at(3).bytes);
}

TEST_F(AppsStoreScanTest, AScanIsIgnoredWhileOneRunsOrARemovalRuns)
{
    addApp("Editor", "com.acme.editor");
    AppsStore store;
    int changes = 0;
    QObject::connect(&store, &AppsStore::changed, &store, [&] { ++changes; });
    store.scan();
    ASSERT_TRUE(store.scanning());
    const int afterStart = changes;
    store.scan();
    EXPECT_EQ(changes, afterStart);
    // The first scan has to end here, or the refusal tested next could still be due to it and not
    // to the removal.
    ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));

    // Even a removal of nothing is still running when perform() returns: its step's result comes
    // back through the event loop.
    store.perform({QUuid::createUuid(), "t", "m", {{"Nothing", std::nullopt, {}, 0, {}, {}, {}}}});
    ASSERT_TRUE(store.removing());
    const int afterPerform = changes;
    store.scan();
    EXPECT_FALSE(store.scanning());
    EXPECT_EQ(changes, afterPerform);
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
}

TEST_F(AppsStoreScanTest, ProtectedAppsAreTheSystemMakersOursAndTheOneWeRunFrom)
{
    // Places the running program inside Renamed.app, so that bundle is protected by its path
    // whatever its identifier says.
    Platform::setExecutablePathForTesting(systemApp("Renamed.app/Contents/MacOS/brimwick"));
    // Identifiers match ignoring case, and the maker's prefix has to end at a dot:
    // "com.applet.tool" begins with "com.apple" and is still not protected. With a trailing slash
    // the path no longer matches the bundle we run from.
    const std::tuple<QString, QString, bool> cases[] = {
        {"Notes.app", "com.apple.Notes", true},
        {"Notes.app", "COM.APPLE.notes", true},
        {"Brimwick.app", "com.Vantrell.Brimwick", true},
        {"Renamed.app", "com.acme.other", true},
        {"Renamed.app/", "com.acme.other", false},
        {"Applet.app", "com.applet.tool", false},
        {"Plain.app", "", false},
    };
    for (const auto& [bundle, id, isProtected] : cases) {
        AppInfo app;
        app.path = systemApp(bundle);
        app.bundleID = id;
        EXPECT_EQ(app.isProtected(), isProtected) << bundle.toStdString() << " " << id.toStdString();
    }
}

TEST_F(AppsStoreScanTest, ALeftoverIsKnownByItsLowerCasedIdentifierElseItsName)
{
    AppLeftover leftover;
    leftover.name = "Tool";
    leftover.bundleID = "Com.Acme.Tool";
    EXPECT_EQ(leftover.id(), "com.acme.tool");
    // The name is used only once the identifier is empty, and it keeps its capitals, unlike the
    // identifier.
    leftover.name = "My Tool";
    leftover.bundleID.clear();
    EXPECT_EQ(leftover.id(), "My Tool");
}
