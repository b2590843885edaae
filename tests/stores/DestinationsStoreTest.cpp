#include "stores/DestinationsStore.h"
#include "engine/common/Background.h"
#include "platform/AtomicFile.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <optional>

using DestinationsStoreTest = FakeHome;

TEST_F(DestinationsStoreTest, AddingAFolderProbesItAndRemovingItForgetsTheResult)
{
    DestinationsStore store;
    const QString folder = makeDir("Backups");
    store.addCustomDestination(folder);
    ASSERT_EQ(store.cloudDestinations(), (QList<CloudDestination> {{"Backups", folder}}));
    ASSERT_TRUE(runEventsUntil([&] { return store.probeResults().contains(folder); }));
    EXPECT_EQ(store.probeResults().value(folder), DestinationsStore::ProbeResult {});

    store.removeCustomDestination(folder);
    EXPECT_TRUE(store.cloudDestinations().isEmpty());
    EXPECT_FALSE(store.probeResults().contains(folder));

    Platform::setUnwritableForTesting({folder + "/Brimwick Backups/.brimwick-access-probe"});
    store.addCustomDestination(folder);
    EXPECT_FALSE(store.probeResults().contains(folder)) << "no result until its probe has finished";
    ASSERT_TRUE(runEventsUntil([&] { return store.probeResults().contains(folder); }));
    EXPECT_EQ(store.probeResults().value(folder), (DestinationsStore::ProbeResult {false, qt_error_string(EACCES)}));
}

// A probe still running when its folder is removed counts for nothing: the folder added again
// shows what its own probe finds, not what the earlier one found.
TEST_F(DestinationsStoreTest, AProbeEndingAfterItsFolderWasRemovedCountsForNothing)
{
    DestinationsStore store;
    const QString folder = makeDir("Backups");
    store.addCustomDestination(folder);
    store.removeCustomDestination(folder);
    // The first probe's step ends, finding the folder writable, before the folder stops being
    // writable; its result comes back ahead of the second probe's.
    Background::pool().waitForDone();
    Platform::setUnwritableForTesting({folder + "/Brimwick Backups/.brimwick-access-probe"});
    store.addCustomDestination(folder);
    std::optional<DestinationsStore::ProbeResult> first;
    QObject::connect(&store, &DestinationsStore::changed, &store, [&] {
        if (!first && store.probeResults().contains(folder))
            first = store.probeResults().value(folder);
    });
    ASSERT_TRUE(runEventsUntil([&] { return first.has_value(); }));
    EXPECT_EQ(*first, (DestinationsStore::ProbeResult {false, qt_error_string(EACCES)}));
}
