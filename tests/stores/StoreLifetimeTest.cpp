#include "engine/common/Background.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <functional>

// A store can go while its flows wait on background work (its parent is deleted, the program
// quits): each flow must notice when it resumes and touch nothing of the store.
class StoreLifetime : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        makeFile("Documents/report.pdf", 40'000);
        makeFile("code/app/package.json", QByteArray("{}"));
        makeFile("code/app/node_modules/pkg/index.js", 30'000);
    }
};

TEST_F(StoreLifetime, AStoreDeletedWhileItsScanRunsIsLeftAlone)
{
    const struct {
        const char* name;
        std::function<QObject*()> startScan;
    } cases[] = {
        {"disk",
         [] {
             auto* store = new DiskStore;
             store->measure();
             return store;
         }},
        {"apps",
         [] {
             auto* store = new AppsStore;
             store->scan();
             return store;
         }},
        {"ai",
         [] {
             auto* store = new AIStore;
             store->scanDisk();
             return store;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete c.startScan();
        runEventsUntilIdle({&Background::pool(), QThreadPool::globalInstance()});
    }
}
