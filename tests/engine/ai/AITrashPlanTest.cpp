/*
 * Pins down what may go to the Trash, in which order, and how many bytes that frees. The first
 * tests are plain calculations on paths and items made by hand. The ones on disk write Ollama
 * stores first, because trashPlan reads the manifests again when it is called and lets them decide
 * about the blobs, whatever the item recorded earlier. Items for both kinds come from plainItem
 * and modelItem.
 */
#include "engine/ai/AICatalog.h"
#include "support/FakeHome.h"
#include "support/OllamaFiles.h"

using AICatalog::ModelPair;
using OllamaFiles::blob;
using OllamaFiles::digest;
using OllamaFiles::manifest;

namespace {

AIItem plainItem(const QString& id, const QStringList& paths, qint64 bytes = 0)
{
    AIItem item;
    item.id = id;
    item.kind = AIKind::cache;
    item.paths = paths;
    item.bytes = bytes;
    return item;
}

// Only the manifest is put in the paths; the blobs are kept apart because they may be shared. The
// size is the manifest plus each blob in full, so 100 + 10 + 20 gives 130, even where a blob is
// shared.
AIItem modelItem(const QString& store, const QString& manifestPath, const QMap<QString, qint64>& blobs,
                 qint64 manifestBytes = 100)
{
    AIItem item;
    item.id = QStringLiteral("ollama:") + manifestPath;
    item.kind = AIKind::models;
    item.paths = {manifestPath};
    item.ollamaDir = store;
    item.blobs = blobs;
    item.bytes = manifestBytes;
    for (const qint64 size : blobs)
        item.bytes += size;
    return item;
}

} // namespace

TEST(AITrashPlan, ReleasedBlobsKeepWhatAnotherModelUses)
{
    const QList<ModelPair> models {
        {"/s/m/a", {{"/s/b/1", 10}, {"/s/b/shared", 20}}},
        {"/s/m/b", {{"/s/b/shared", 20}, {"/s/b/2", 30}}},
        {"/s/m/c", {{"/s/b/3", 40}}},
    };
    // Removing a alone must leave the shared blob to b, while removing both releases it, once. A
    // manifest that is not among the models releases nothing and does not disturb the others.
    const struct {
        QSet<QString> removing;
        QMap<QString, qint64> released;
    } cases[] = {
        {{}, {}},
        {{"/s/m/a"}, {{"/s/b/1", 10}}},
        {{"/s/m/a", "/s/m/b"}, {{"/s/b/1", 10}, {"/s/b/shared", 20}, {"/s/b/2", 30}}},
        {{"/s/m/gone"}, {}},
        {{"/s/m/c", "/s/m/gone"}, {{"/s/b/3", 40}}},
    };
    for (const auto& [removing, released] : cases)
        EXPECT_EQ(AICatalog::releasedBlobs(removing, models), released) << removing.values().join(',').toStdString();
}

TEST(AITrashPlan, FreedBytesCountsPlainItemsAndBlobsNoOtherModelUses)
{
    const AIItem cache = plainItem("c", {"/h/c"}, 1000);
    const AIItem a = modelItem("/s", "/s/m/a", {{"/s/b/1", 10}, {"/s/b/shared", 20}});
    const AIItem b = modelItem("/s", "/s/m/b", {{"/s/b/shared", 20}, {"/s/b/2", 30}});
    const QList<AIItem> all {cache, a, b};
    EXPECT_EQ(AICatalog::freedBytes({}, all), 0);
    EXPECT_EQ(AICatalog::freedBytes({cache}, all), 1000);
    // Less than the 1130 the two items show, because the 20 shared bytes stay with b.
    EXPECT_EQ(AICatalog::freedBytes({cache, a}, all), 1000 + 100 + 10);
    // The items show 130 and 150, but the shared blob is freed only once, which makes 260.
    EXPECT_EQ(AICatalog::freedBytes({a, b}, all), 100 + 100 + 10 + 20 + 30);
}

TEST(AITrashPlan, SafetyTable)
{
    const QString h = "/home/al";
    // Paths are judged after cleaning, so dots and double slashes change nothing and a climb out
    // of the home counts only by where it ends. A path has to lie below the home itself:
    // /home/alice merely begins with the same letters. Shared folders such as Library, Downloads
    // and .local/share are refused, while things inside them may go.
    const std::pair<QString, bool> cases[] = {
        {h, false},
        {h + "/", false},
        {h + "/Library", false},
        {h + "/Library/", false},
        {h + "/Downloads", false},
        {h + "/.local/share", false},
        {"/home/alice/.ollama", false},
        {"/etc/passwd", false},
        {h + "/Library/Caches/x", true},
        {h + "/.ollama", true},
        {h + "/.ollama/", true},
        {h + "//.ollama/./models", true},
        {h + "/.ollama/../Library", false},
        {h + "/.ollama/../../al/Library/Caches/x", true},
        {h + "/../al2/x", false},
        {"relative/x", false},
    };
    for (const auto& [path, safe] : cases) {
        EXPECT_EQ(AICatalog::isSafeToTrash(path, h), safe) << path.toStdString();
        EXPECT_EQ(AICatalog::isSafeToTrash(path, h + "/"), safe)
            << path.toStdString() << " with a trailing slash on the home";
    }
    // Without a home nothing is allowed, or each absolute path would seem to lie below it.
    EXPECT_FALSE(AICatalog::isSafeToTrash("/x", ""));
}

class AITrashPlanOnDisk : public FakeHome {};

TEST_F(AITrashPlanOnDisk, PlainPathsFirstThenEachStoreInFolderOrder)
{
    const QString first = makeDir("a/models");
    const QString second = makeDir("b/models");
    // The second store is given first: stores go in order of their folders.
    const QString keep = blob(second, digest('1'), 5);
    const QString onlyB = blob(second, digest('2'), 5);
    const QString bManifest = manifest(second, "x/latest", {digest('1'), digest('2')});
    // This second model is not part of the plan and keeps blob 1 of its store.
    manifest(second, "y/latest", {digest('1')});
    const QString sharedA = blob(first, digest('3'), 5);
    const QString a1 = manifest(first, "p/latest", {digest('3')});
    const QString a2 = manifest(first, "q/latest", {digest('3')});

    // The manifests of the first store are given in reverse and one of them twice, so sorting and
    // duplicates show in the result.
    const QList<AIItem> items {
        modelItem(second, bManifest, {{keep, 5}, {onlyB, 5}}),
        plainItem("cache", {path("c/2"), path("c/1")}),
        modelItem(first, a2, {{sharedA, 5}}),
        modelItem(first, a1, {{sharedA, 5}}),
        modelItem(first, a1, {{sharedA, 5}}),
    };
    // Plain paths keep the order they were given in. In each store the manifests come sorted and
    // once each, followed by the blobs that no remaining manifest names; sharedA goes because both
    // of its models do.
    EXPECT_EQ(AICatalog::trashPlan(items), (QStringList {path("c/2"), path("c/1"), a1, a2, sharedA, bManifest, onlyB}));
    EXPECT_TRUE(AICatalog::trashPlan({}).isEmpty());
}

// The blobs that go are decided by the manifests on disk now: a model pulled since the scan
// keeps the blob it shares, and a store whose manifests cannot all be read releases none.
TEST_F(AITrashPlanOnDisk, BlobsAreDecidedByTheManifestsOnDiskNow)
{
    const QString store = makeDir(".ollama/models");
    const QString shared = blob(store, digest('a'), 10);
    const QString own = blob(store, digest('b'), 10);
    const QString chosen = manifest(store, "m/latest", {digest('a'), digest('b')});
    const AIItem item = modelItem(store, chosen, {{shared, 10}, {own, 10}});
    EXPECT_EQ(AICatalog::trashPlan({item}), (QStringList {chosen, shared, own}));

    const QString pulledSince = manifest(store, "n/latest", {digest('a')});
    // The item still records both blobs, but the new manifest names the first one, so it stays.
    EXPECT_EQ(AICatalog::trashPlan({item}), (QStringList {chosen, own}));

    OllamaFiles::write(pulledSince, "not json");
    // Even the blob that only the chosen model is known to use stays, as the broken manifest might
    // need it.
    EXPECT_EQ(AICatalog::trashPlan({item}), (QStringList {chosen}));
}

TEST_F(AITrashPlanOnDisk, OrphansAreCheckedAgainWhenPlanned)
{
    const QString store = makeDir(".ollama/models");
    const QString orphanA = blob(store, digest('a'), 10);
    const QString orphanB = blob(store, digest('b'), 10);
    // Has no store folder set and lists blobs as plain paths, yet these are checked against the
    // manifests.
    AIItem orphans = plainItem("ollama:orphans:" + store, {orphanA, orphanB});
    EXPECT_EQ(AICatalog::trashPlan({orphans}), (QStringList {orphanA, orphanB}));

    const QString pulled = manifest(store, "m/latest", {digest('b')});
    // Blob b has an owner again and drops out, although the item still lists it.
    EXPECT_EQ(AICatalog::trashPlan({orphans}), (QStringList {orphanA}));

    OllamaFiles::write(pulled, "{");
    // With one manifest unreadable no blob can be called an orphan, so the plan is empty.
    EXPECT_TRUE(AICatalog::trashPlan({orphans}).isEmpty());
}
