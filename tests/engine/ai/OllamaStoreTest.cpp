/*
 * Writes Ollama stores and checks how they are read: how manifests become named models with their
 * blobs, and how blobs nobody names become one item of orphaned downloads. The tests look at three
 * stages: models() gives the store as read, scanStore() the items made from it, and scan() the
 * finished tool with its floor and shared bytes. The rule behind many of them is that one manifest
 * which cannot be understood marks the whole store, and its orphans can then no longer be ticked.
 */
#include "engine/ai/AIScanHome.h"
#include "engine/ai/AIScanParts.h"

#include "platform/FolderReader.h"
#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The form a digest must have: an algorithm, a colon and hexadecimal digits.
const QString digestA = "sha256:" + QString(64, 'a');
const QString digestB = "sha256:" + QString(64, 'b');
const QString digestC = "sha256:" + QString(64, 'c');
// The folders of the default registry, which are left out of a model's name.
const QString registry = "registry.ollama.ai/library/";
} // namespace

// A store under ~/.ollama/models; blobs are sparse, so billions of bytes cost nothing.
class OllamaModels : public AIScanHome {
protected:
    QString store() const { return path(".ollama/models"); }

    // A manifest naming `config` (when not empty) and `layers`, padded with spaces to
    // `bytes` bytes when that is given.
    QString manifest(const QString& relative, const QString& config, const QStringList& layers, int bytes = 0)
    {
        QStringList objects;
        for (const QString& digest : layers)
            objects.append(QStringLiteral(R"({"mediaType":"m","digest":"%1","size":1})").arg(digest));
        QString json = QStringLiteral(R"({"schemaVersion":2,"layers":[%1])").arg(objects.join(','));
        // Left out entirely for an empty argument, which makes a valid manifest without a config.
        if (!config.isEmpty())
            json += QStringLiteral(R"(,"config":{"digest":"%1"})").arg(config);
        json += '}';
        QByteArray contents = json.toUtf8();
        // Spaces after the closing brace are allowed in JSON, so the file gets an exact size and
        // still parses. The size asked for must not be smaller than the text itself.
        if (bytes > 0)
            contents += QByteArray(bytes - contents.size(), ' ');
        return makeFile(".ollama/models/manifests/" + relative, contents);
    }

    QString blob(const QString& digest, qint64 bytes)
    {
        // On disk the colon of the digest is a dash, so sha256:aa is stored as sha256-aa.
        return makeSparse(".ollama/models/blobs/" + QString(digest).replace(':', '-'), bytes);
    }

    AICatalog::OllamaStore models() const { return AICatalog::ollamaModels(store()); }

    AICatalog::SourceItems scanStore() const
    {
        // Stops before the tool's size floor, so stores of a few bytes still give items here.
        return AICatalog::scanOllama(store(), *AICatalog::tool(QStringLiteral("ollama")));
    }

    // Removes a tree too deep to name by paths, one level at a time from the folder above.
    static void removeDeepTree(const QString& top)
    {
        // A descriptor and not a path, since everything below is reached relative to it.
        const int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        removeBelow(fd);
        ::close(fd);
        // Works only on an empty folder, so it also proves that everything below was removed.
        ASSERT_EQ(::rmdir(QFile::encodeName(top).constData()), 0);
    }

    static void removeBelow(int fd)
    {
        // Closing the stream closes its descriptor too. The duplicate leaves fd open for the calls
        // further down.
        DIR* folder = ::fdopendir(::dup(fd));
        // All names are collected first, so nothing is removed while the folder is still being
        // read.
        QList<QByteArray> names;
        while (const dirent* entry = ::readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        }
        ::closedir(folder);
        for (const QByteArray& name : names) {
            // Fails for files and for links, which are then removed as entries in their own right.
            // A link is never followed out of the tree.
            const int child = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0) {
                // Must empty the child before it is removed from its parent. One descriptor stays
                // open for each level, which is fine for the 25 levels used here.
                removeBelow(child);
                ::close(child);
                ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
            } else {
                ::unlinkat(fd, name.constData(), 0);
            }
        }
    }

    static QStringList names(const AICatalog::OllamaStore& read)
    {
        QStringList result;
        for (const AICatalog::OllamaModel& model : read.models)
            result.append(model.name);
        return result;
    }
};

TEST_F(OllamaModels, SharedBlobsCountOnceForTheTool)
{
    // More than 32 bits with a sign can hold, so a sum kept in an int would show.
    const QString shared = blob(digestA, 4'000'000'000);
    const QString eight = manifest(registry + "llama3/8b", "", {digestA}, 1000);
    const QString latest = manifest(registry + "llama3/latest", "", {digestA}, 1000);
    const QString orphan = blob(digestB, 500);

    const AIDiskScan result = scan();
    const AIToolUsage* ollama = usageOf(result, "ollama");
    ASSERT_TRUE(ollama);
    ASSERT_EQ(ollama->items.size(), 3);
    const AIItem& first = ollama->items[0];
    EXPECT_EQ(first.id, "ollama:" + eight);
    EXPECT_EQ(first.name, "llama3:8b");
    EXPECT_EQ(first.kind, AIKind::models);
    // Each model shows its full size, the blob and its manifest of 1000 bytes, although another
    // model uses the same blob.
    EXPECT_EQ(first.bytes, 4'000'001'000);
    EXPECT_EQ(first.files, 2);
    // The blob is not among the paths, because whether it may go depends on the other models.
    EXPECT_EQ(first.paths, QStringList {eight});
    EXPECT_EQ(first.ollamaDir, store());
    EXPECT_EQ(first.blobs, (QMap<QString, qint64> {{shared, 4'000'000'000}}));
    EXPECT_TRUE(first.date);
    EXPECT_EQ(ollama->items[1].name, "llama3:latest");
    EXPECT_EQ(ollama->items[1].bytes, 4'000'001'000);

    const AIItem& orphans = ollama->items[2];
    EXPECT_EQ(orphans.id, "ollama:orphans:" + store());
    EXPECT_EQ(orphans.name, "Unfinished and orphaned downloads");
    EXPECT_EQ(orphans.kind, AIKind::cache);
    EXPECT_EQ(orphans.bytes, 500);
    EXPECT_EQ(orphans.files, 1);
    EXPECT_EQ(orphans.paths, QStringList {orphan});
    EXPECT_FALSE(orphans.date);
    // Unlike the models, this item has no store folder, and its blobs are ordinary paths.
    EXPECT_FALSE(orphans.ollamaDir);

    // The amount that the items count too often: one blob of 4,000,000,000 bytes, used twice, is
    // counted once too many.
    EXPECT_EQ(ollama->sharedBytes, 4'000'000'000);
    // The items add up to 8,000,002,500, and taking off the shared bytes leaves this.
    EXPECT_EQ(ollama->bytes(), 4'000'002'500);
    // Shared bytes are taken off the models only; the cache total below stays at its full 500.
    EXPECT_EQ(ollama->bytes(AIKind::models), 4'000'002'000);
    EXPECT_EQ(ollama->bytes(AIKind::cache), 500);
    EXPECT_EQ(ollama->bytes(AIKind::appData), 0);
}

TEST_F(OllamaModels, ToolFloorIsExactInLogicalBytes)
{
    const QString data = blob(digestA, 0);
    manifest(registry + "tiny/latest", "", {digestA}, 1000);
    // With the manifest's 1000 bytes the totals are 1,000,000 and 999,999, so a million bytes is
    // the least that is listed. The blob is sparse and takes almost no blocks, which shows that
    // logical sizes count here.
    for (const auto& [blobBytes, listed] : {std::pair<qint64, bool> {999'000, true}, {998'999, false}}) {
        QFile(data).resize(blobBytes);
        EXPECT_EQ(bool(usageOf(scan(), "ollama")), listed) << blobBytes;
    }
}

TEST_F(OllamaModels, NamesModelsByTheirPlaceBelowManifests)
{
    manifest(registry + "llama3/8b", "", {});
    manifest("registry.ollama.ai/someone/model/latest", "", {});
    manifest("hf.co/org/repo/Q4_K_M", "", {});
    // Differs from the first one only in the missing registry folder.
    manifest("library/llama3/8b", "", {}); // without the registry's folder "library" stays

    const AICatalog::OllamaStore read = models();
    // The last part becomes the tag after a colon. The default registry is dropped from the front,
    // together with its library folder, while another host such as hf.co stays. The list is sorted
    // by the finished names.
    EXPECT_EQ(names(read),
              QStringList({"hf.co/org/repo:Q4_K_M", "library/llama3:8b", "llama3:8b", "someone/model:latest"}));
    EXPECT_EQ(read.models[2].manifest, store() + "/manifests/" + registry + "llama3/8b");
    // Manifests without any layers are still understood and do not mark the store.
    EXPECT_FALSE(read.unreadableManifest);
}

TEST_F(OllamaModels, ListsOnlyTheBlobsThatExist)
{
    const QString a = blob(digestA, 300);
    const QString c = blob(digestC, 700);
    manifest(registry + "layers-only/1", "", {digestA}); // no config
    const QString bare = makeFile(".ollama/models/manifests/" + registry + "bare/1", QByteArray("{}"));
    // Names one blob as config and one as layer, to show that the config counts as a blob as well.
    manifest(registry + "missing-blob/1", digestC, {digestB}); // digestB has no file

    const AICatalog::OllamaStore read = models();
    ASSERT_EQ(read.models.size(), 3);
    EXPECT_EQ(names(read), QStringList({"bare:1", "layers-only:1", "missing-blob:1"}));
    EXPECT_TRUE(read.models[0].blobs.isEmpty());
    EXPECT_EQ(read.models[1].blobs, (QMap<QString, qint64> {{a, 300}}));
    // The layer without a file is left out quietly; it neither adds bytes nor hides the model.
    EXPECT_EQ(read.models[2].blobs, (QMap<QString, qint64> {{c, 700}}));

    const AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 3); // every blob is used: no orphans
    // Just the two characters of the empty object, as this model has no blobs.
    EXPECT_EQ(items.items[0].bytes, 2);
    EXPECT_EQ(items.items[0].files, 1);
    EXPECT_EQ(items.items[0].paths, QStringList {bare});
    // Two different blobs with one user each, so nothing is counted twice.
    EXPECT_EQ(items.sharedBytes, 0);
}

TEST_F(OllamaModels, PassesOverHiddenEntriesAndLooseFiles)
{
    blob(digestA, 100);
    const QString b = blob(digestB, 200);
    manifest(registry + "kept/1", "", {digestA});
    // Both this file and the next one name digestB, so the blob would not be an orphan if either
    // of them were read.
    manifest("latest", "", {digestB}); // one part: not a manifest
    manifest(".cache/some/model/1", "", {digestB}); // below a hidden folder
    // Not valid JSON, and it would mark the store if hidden files were not passed over before
    // reading.
    makeFile(".ollama/models/manifests/" + registry + "kept/.DS_Store", QByteArray("\x00\x01", 2));
    makeSparse(".ollama/models/blobs/.partial", 9000); // hidden blob files are not listed

    const AICatalog::OllamaStore read = models();
    EXPECT_EQ(names(read), QStringList {"kept:1"});
    // What the reader never looks at cannot hide an orphan.
    EXPECT_FALSE(read.unreadableManifest);
    const AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 2);
    // Only the blob that the ignored files name is left over. The hidden .partial file is larger
    // but is not a blob for the reader.
    EXPECT_EQ(items.items[1].paths, QStringList {b});
    EXPECT_EQ(items.items[1].bytes, 200);
}

TEST_F(OllamaModels, BlobsWithoutManifestsAreOrphansUnlessTheyAreEmpty)
{
    const QString a = blob(digestA, 100);
    const QString b = blob(digestB, 0);
    AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 1);
    // An empty blob is listed with the others as long as the item as a whole has any bytes.
    EXPECT_EQ(items.items[0].paths, QStringList({a, b}));
    EXPECT_EQ(items.items[0].files, 2);
    EXPECT_EQ(items.items[0].bytes, 100);

    QFile(a).resize(0);
    // Two blobs of no bytes leave nothing to free, so no item is made at all.
    EXPECT_TRUE(scanStore().items.isEmpty());
    EXPECT_FALSE(usageOf(scan(), "ollama"));
}

TEST_F(OllamaModels, AcceptsOnlyAlgorithmAndHexAsADigest)
{
    const QString report = makeFile("Documents/report.pdf", QByteArray(5000, 'r'));
    // Capital letters are accepted as hexadecimal digits.
    const QString good = blob("sha256:ABCdef0123", 100);
    // Taken as written, this digest names ~/Documents/report.pdf.
    ASSERT_TRUE(QFile::exists(store() + "/blobs/../../../Documents/report.pdf"));
    manifest(registry + "climb/1", "", {"../../../Documents/report.pdf", "sha256:ABCdef0123"});

    const AICatalog::OllamaStore read = models();
    ASSERT_EQ(read.models.size(), 1);
    // A bad digest costs only itself: the good one beside it in the same manifest is still found.
    EXPECT_EQ(read.models[0].blobs, (QMap<QString, qint64> {{good, 100}}));
    // The rejected digest may stand for a blob nobody can identify, so the store counts as not
    // fully understood.
    EXPECT_TRUE(read.unreadableManifest);

    const AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 1); // the model alone: the report is no blob of the store
    EXPECT_EQ(items.items[0].bytes, QFileInfo(read.models[0].manifest).size() + 100);
    EXPECT_TRUE(QFile::exists(report));

    // Between them they lack an algorithm, digits or the colon, or hold a second colon, a space, a
    // slash or letters beyond f.
    for (const char* digest : {"sha256:../x", "sha256:ab:cd", ":abcd", "sha256:", "sha 256:ab", "sha256:xyz",
                               "sha256-abcd", "sha256:ab/cd"}) {
        // Clears the store on each pass, so the mark can come only from the digest being tried.
        QDir(path(".ollama")).removeRecursively();
        manifest(registry + "m/1", "", {QString::fromLatin1(digest)});
        const AICatalog::OllamaStore one = models();
        ASSERT_EQ(one.models.size(), 1) << digest;
        // The model itself is still listed; only its unusable digest is left out.
        EXPECT_TRUE(one.models[0].blobs.isEmpty()) << digest;
        EXPECT_TRUE(one.unreadableManifest) << digest;
    }
}

// A manifest that cannot be read may use any blob: the blobs no readable manifest names are
// still counted as the store's orphaned downloads, but that item cannot be ticked, and every
// item of the store carries the mark.
TEST_F(OllamaModels, AManifestThatCannotBeReadMarksTheStore)
{
    blob(digestA, 100);
    const QString kept = blob(digestB, 200); // used by the broken manifest, or truly left over
    manifest(registry + "good/1", "", {digestA});
    const QString broken = makeFile(".ollama/models/manifests/" + registry + "broken/1", QByteArray("{\"layers\": [{"));

    const AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 2);
    EXPECT_EQ(items.items[0].name, "good:1");
    EXPECT_TRUE(items.items[0].unreadableStore);
    // Its own manifest was read, so it can be chosen; the mark only means that its blobs may turn
    // out to be needed.
    EXPECT_TRUE(items.items[0].canBeTicked());
    const AIItem& orphans = items.items[1];
    EXPECT_EQ(orphans.paths, QStringList {kept});
    EXPECT_EQ(orphans.bytes, 200);
    EXPECT_TRUE(orphans.unreadableStore);
    // This item consists of blobs alone, and the broken manifest may be using them.
    EXPECT_FALSE(orphans.canBeTicked());

    // Every other way of not understanding a manifest does the same. A JSON object still
    // lists its model, with the blobs it could name.
    const QList<std::pair<QByteArray, bool>> unknown = {{"[]", false},
                                                        {"{\"layers\": {}}", true},
                                                        {"{\"layers\": [1]}", true},
                                                        {"{\"config\": \"x\"}", true},
                                                        {"{\"layers\": [{\"digest\": 7}]}", true}};
    // Each text replaces the broken manifest while the good one stays, so digestB is left over
    // each time and the orphans are the last item.
    for (const auto& [contents, isModel] : unknown) {
        makeFile(".ollama/models/manifests/" + registry + "broken/1", contents);
        const AICatalog::OllamaStore read = models();
        EXPECT_TRUE(read.unreadableManifest) << contents.constData();
        // An array holds nothing to make a model from, while an object with wrong fields still
        // names one by its place.
        EXPECT_EQ(names(read), isModel ? QStringList({"broken:1", "good:1"}) : QStringList {"good:1"})
            << contents.constData();
        EXPECT_FALSE(scanStore().items.last().canBeTicked()) << contents.constData();
    }
    QFile::remove(broken);
    EXPECT_TRUE(scanStore().items.last().canBeTicked()); // understood again: digestB is an orphan
    EXPECT_FALSE(scanStore().items.last().unreadableStore);

    const QString good = store() + "/manifests/" + registry + "good/1";
    // The file is in order but reading it is refused. That marks the store just as bad contents
    // do, and the model cannot be listed.
    Platform::setUnreadableForTesting({good});
    EXPECT_TRUE(models().unreadableManifest);
    EXPECT_TRUE(models().models.isEmpty());
    Platform::setUnreadableForTesting({});

    Platform::setRefusedFoldersForTesting({store() + "/manifests/" + registry + "good"});
    EXPECT_TRUE(models().unreadableManifest);
    // The model's folder can no longer be listed, so its blob joins the leftovers in a single
    // item.
    ASSERT_EQ(scanStore().items.size(), 1);
    EXPECT_FALSE(scanStore().items.first().canBeTicked());
}

// A manifest deeper than a path can name cannot be listed: the store is marked, so its blob
// is never offered as an orphan. A folder that is simply not there marks nothing.
TEST_F(OllamaModels, AManifestTooDeepToListMarksTheStore)
{
    const QString weights = blob(digestA, 100);
    // A readable model at a normal depth, to show that the rest of the store is still listed.
    manifest(registry + "near/1", "", {digestB});
    // Each level is made from the one above, as no path can name the deepest ones.
    const QByteArray level(200, 'd');
    int fd = ::open(QFile::encodeName(store() + "/manifests/" + registry).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // 25 names of 200 bytes with their slashes make 5025 bytes, beyond the 4096 that Linux allows
    // for a path.
    for (int depth = 0; depth < 25; ++depth) {
        ASSERT_EQ(::mkdirat(fd, level.constData(), 0755), 0);
        // Opened through the folder above before that one is closed, as there is no other way to
        // reach it.
        const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    // Names the only blob in the store, which would look like an orphan to a reader that missed
    // this manifest silently.
    const QByteArray json = QStringLiteral(R"({"layers":[{"digest":"%1"}]})").arg(digestA).toUtf8();
    const int file = ::openat(fd, "latest", O_CREAT | O_WRONLY, 0644);
    ::close(fd);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, json.constData(), json.size()), json.size());
    ::close(file);

    const AICatalog::OllamaStore read = models();
    EXPECT_EQ(names(read), QStringList {"near:1"});
    EXPECT_TRUE(read.unreadableManifest);
    const AICatalog::SourceItems items = scanStore();
    ASSERT_EQ(items.items.size(), 2);
    // The blob is still reported with its size, although it cannot be chosen.
    EXPECT_EQ(items.items[1].paths, QStringList {weights});
    EXPECT_FALSE(items.items[1].canBeTicked());
    // The temporary folder cannot be removed by its paths either.
    ASSERT_EQ(::rename(QFile::encodeName(store() + "/manifests/" + registry + level).constData(),
                       QFile::encodeName(path("deep")).constData()),
              0);
    // The top now has a short path that can be opened; the levels below it are as deep as before
    // and are removed through descriptors.
    removeDeepTree(path("deep"));
}

TEST_F(OllamaModels, NeverEntersALinkedFolder)
{
    blob(digestA, 100);
    manifest(registry + "real/1", "", {digestA});
    // A folder elsewhere that looks like manifests; entering it would make its files models
    // (and candidates for the Trash).
    const QString outside = QDir::cleanPath(home() + "/../outside");
    QDir().mkpath(outside);
    QFile file(outside + "/latest");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"layers":[{"digest":"%1"}]})").arg(digestA).toUtf8());
    file.close();
    // Two kinds of link are tried: this one to a folder, and the next to a single file beside a
    // real manifest.
    ASSERT_TRUE(QFile::link(outside, store() + "/manifests/" + registry + "linked"));
    ASSERT_TRUE(QFile::link(outside + "/latest", store() + "/manifests/" + registry + "real/2"));

    const AICatalog::OllamaStore read = models();
    // Neither linked:latest nor real:2 appears, although the file behind both is a valid manifest.
    EXPECT_EQ(names(read), QStringList {"real:1"});
    // Links cannot be read as manifests, so what they point at may hold a model's blobs.
    EXPECT_TRUE(read.unreadableManifest);
    EXPECT_TRUE(QFile::exists(outside + "/latest"));
}

TEST_F(OllamaModels, EqualModelsListInNameOrder)
{
    blob(digestA, 2'000'000);
    // Written in an order that is not alphabetical, so the order of creation cannot pass for the
    // right one.
    manifest(registry + "zeta/1", "", {digestA}, 500);
    manifest(registry + "alpha/1", "", {digestA}, 500);
    manifest(registry + "mid/1", "", {digestA}, 500);

    EXPECT_EQ(names(models()), QStringList({"alpha:1", "mid:1", "zeta:1"}));
    // Each shows 2,000,500 bytes. Sorting by size has to leave such ties as they were, in name
    // order.
    EXPECT_EQ(itemNames(usageOf(scan(), "ollama")), QStringList({"alpha:1", "mid:1", "zeta:1"}));
}

TEST_F(OllamaModels, NoManifestsFolderGivesNoModels)
{
    // The store exists without a manifests folder, which means no models and not a failure to read
    // them.
    makeDir(".ollama/models");
    const AICatalog::OllamaStore read = models();
    EXPECT_TRUE(read.models.isEmpty());
    EXPECT_FALSE(read.unreadableManifest);
    EXPECT_TRUE(scanStore().items.isEmpty());
}
