#include "stores/DestinationsStore.h"
#include "engine/common/Background.h"
#include "platform/AtomicFile.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/Gate.h"

#include <QScopeGuard>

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
    // The probe waits behind every thread of the pool, held here until the first look: a quick
    // probe could otherwise have ended by then.
    Gate busy;
    const int threads = Background::pool().maxThreadCount();
    // On a busy machine a thread may come to the gate after the test has let it open, or after a
    // failed check has ended the test: the gate stays, open, until every thread has passed it.
    const auto drained = qScopeGuard([&] {
        busy.release(threads);
        Background::pool().waitForDone();
    });
    for (int thread = 0; thread < threads; ++thread)
        Background::pool().start([&busy] { busy.wait(); });
    store.addCustomDestination(folder);
    EXPECT_FALSE(store.probeResults().contains(folder)) << "no result until its probe has finished";
    busy.release(threads);
    ASSERT_TRUE(runEventsUntil([&] { return store.probeResults().contains(folder); }));
    EXPECT_EQ(store.probeResults().value(folder), (DestinationsStore::ProbeResult {false, qt_error_string(EACCES)}));
}
