#include "engine/common/Background.h"
#include "stores/AIStore.h"
#include "stores/AccountStore.h"
#include "stores/AppsStore.h"
#include "stores/DestinationsStore.h"
#include "stores/DiskStore.h"
#include "stores/DuplicatesStore.h"
#include "stores/ProjectsStore.h"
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
        makeFile("Downloads/a.bin", 40'000);
        makeFile("Desktop/a copy.bin", 40'000);
    }
};

TEST_F(StoreLifetime, AStoreDeletedWhileItsScanRunsIsLeftAlone)
{
    const struct {
        const char* name;
        std::function<QObject*()> startScan;
        std::function<void()> settle = [] {};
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
        {"projects",
         [] {
             auto* store = new ProjectsStore;
             store->scanProjects();
             return store;
         }},
        {"duplicates",
         [] {
             auto* store = new DuplicatesStore;
             store->scanDuplicates();
             return store;
         }},
        {"account",
         [] {
             auto* store = new AccountStore;
             store->checkGitHubConnection();
             return store;
         },
         [] {
             // The account's steps run one after another on a worker of their own: the answer to
             // a check queued behind the deleted store's is delivered after that one.
             AccountStore witness;
             witness.checkGitHubConnection();
             ASSERT_TRUE(runEventsUntil([&] { return !witness.githubChecking(); }));
         }},
        {"destinations",
         [this] {
             auto* store = new DestinationsStore;
             store->addCustomDestination(makeDir("Backups"));
             return store;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete c.startScan();
        c.settle();
        runEventsUntilIdle({&Background::pool(), QThreadPool::globalInstance()});
    }
}
