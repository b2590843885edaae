/*
 * Builds a home folder file by file, runs the catalog's scan over it and checks which entries
 * become items, with what names, paths, sizes, dates and order. Sizes come from two places:
 * entries measured on the disk need files with real blocks, while the other sources get their
 * sizes from fakeDu, which has to be called before scan(). A finished scan is read through
 * usageOf, toolIds and itemNames. Some tests skip the scan and call the catalog's own helpers for
 * unclaimed paths, application folders and file counts. The base class puts the real disk
 * measurement back after each test.
 */
#include "engine/ai/AIFileFacts.h"
#include "engine/ai/AIPaths.h"
#include "engine/ai/AIScanHome.h"
#include "engine/ai/AIScanParts.h"
#include "engine/ai/SizeEach.h"

#include "engine/clean/Engine.h"
#include "platform/FolderReader.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

class AIScan : public AIScanHome {
protected:
    // At 1,048,576 bytes a file passes the size floor that SizeFloorsAreExact pins down, so an
    // entry of this size can be left out only for its name or its place.
    static constexpr qint64 kMiB = 1024 * 1024;
};

// Entries of `each` sources are measured on the disk itself, without `du`.
TEST_F(AIScan, NamesHuggingFaceEntriesByWhatTheyHold)
{
    const QString hub = makeDir(".cache/huggingface/hub");
    makeAllocatedFile(".cache/huggingface/hub/models--org--big--model/snapshots/x", 3 * kMiB);
    makeAllocatedFile(".cache/huggingface/hub/datasets--org--name/x", 2 * kMiB);
    makeAllocatedFile(".cache/huggingface/hub/spaces--org--app/x", kMiB);
    // Twice the size of the space above, so its absence from the list comes from its name and not
    // from the floor.
    makeAllocatedFile(".cache/huggingface/hub/refs/main", 2 * kMiB);
    makeDir(".cache/huggingface/hub/.locks");

    const AIDiskScan result = scan();
    const AIToolUsage* hf = usageOf(result, "huggingface");
    ASSERT_TRUE(hf);
    // Largest first: 3, 2 and 1 MiB. The kind prefix is cut off, the double dashes become slashes,
    // and datasets and spaces get a suffix, as a model and a dataset could otherwise share a name.
    EXPECT_EQ(itemNames(hf), QStringList({"org/big/model", "org/name (dataset)", "org/app (space)"}));
    const AIItem& model = hf->items.first();
    EXPECT_EQ(model.id, "huggingface:" + hub + "/models--org--big--model");
    EXPECT_EQ(model.toolID, "huggingface");
    EXPECT_EQ(model.kind, AIKind::models);
    // Compared with a fresh measurement and not with 3 MiB, because the folders inside the entry
    // may take blocks of their own.
    EXPECT_EQ(model.bytes, Engine::size({hub + "/models--org--big--model"}));
    EXPECT_EQ(model.files, 1);
    EXPECT_EQ(model.paths, QStringList {hub + "/models--org--big--model"});
    EXPECT_EQ(model.location(), hub + "/models--org--big--model");
    EXPECT_TRUE(model.date);
    // Only items of an Ollama store carry a store folder and blobs.
    EXPECT_FALSE(model.ollamaDir);
    EXPECT_TRUE(model.blobs.isEmpty());
}

TEST_F(AIScan, LMStudioListsModelsTwoLevelsDown)
{
    makeAllocatedFile(".lmstudio/models/loose.gguf", kMiB); // directly in the folder: not a model
    makeAllocatedFile(".lmstudio/models/pub/model/weights.gguf", kMiB);
    makeAllocatedFile(".lmstudio/models/pub/single.gguf", kMiB); // a file at the second level is one
    // Large enough to be listed, but its publisher folder is hidden and is passed over.
    makeAllocatedFile(".lmstudio/models/.hidden/model/x", kMiB);
    // A publisher folder kept elsewhere through a link is followed.
    const QString elsewhere = QDir::cleanPath(home() + "/../elsewhere");
    QDir().mkpath(elsewhere + "/m");
    makeAllocatedFile("../elsewhere/m/weights", kMiB);
    ASSERT_TRUE(QFile::link(elsewhere, path(".lmstudio/models/linked")));

    const AIDiskScan result = scan();
    const AIToolUsage* lmstudio = usageOf(result, "lmstudio");
    ASSERT_TRUE(lmstudio);
    // Names are the two levels below the models folder joined by a slash, and a linked publisher
    // goes by the name of the link, not of its target.
    EXPECT_EQ(itemNames(lmstudio), QStringList({"linked/m", "pub/model", "pub/single.gguf"}));
    EXPECT_EQ(lmstudio->items[1].paths, QStringList {path(".lmstudio/models/pub/model")});
}

TEST_F(AIScan, SizeFloorsAreExact)
{
    // Entries count allocated blocks: 244 pages are 999,424 bytes, 245 are 1,003,520.
    fakeDu({{path(".docker/models"), 0}, {path(".claude/cache"), 1000}});
    // 999,424 bytes fall short of the floor and this entry must vanish; one page more, in the next
    // line, must be listed.
    makeAllocatedFile(".cache/whisper/small", 244 * 4096);
    makeAllocatedFile(".cache/whisper/big", 245 * 4096);
    // The file has 10 bytes, but the faked measurement of its folder is 0, and that is what drops
    // the whole tool.
    makeFile(".docker/models/m", 10);
    makeFile(".claude/cache/x", 10); // ~/.claude holds nothing else, so its rest is empty

    const AIDiskScan result = scan();
    // Larger totals come first: 1000 KiB are 1,024,000 bytes, just above the 1,003,520 of the one
    // whisper file left.
    EXPECT_EQ(toolIds(result), QStringList({"claude-code", "speech-mlx"}));
    const AIToolUsage* speech = usageOf(result, "speech-mlx");
    ASSERT_TRUE(speech);
    EXPECT_EQ(itemNames(speech), QStringList {"big"});
    EXPECT_EQ(speech->bytes(), 245 * 4096);
    EXPECT_EQ(itemNames(usageOf(result, "claude-code")), QStringList {"Cache"});
}

TEST_F(AIScan, SuffixesPickOnlyGgufEntries)
{
    // Each path measured through the fake now takes 2000 KiB, or 2,048,000 bytes, whatever its
    // file really holds.
    fakeDu({}, 2000);
    const QString data = "Library/Application Support/nomic.ai/GPT4All/";
    const QString a = makeAllocatedFile(data + "a.gguf", 3 * kMiB);
    makeFile(data + "b.bin", 10);
    // A folder whose name ends in .gguf is an entry just as a file is.
    makeAllocatedFile(data + "c.gguf/part", 2 * kMiB);
    makeFile(data + "notes.gguf.txt", 10);
    makeAllocatedFile("Library/Caches/llama.cpp/m.gguf", kMiB);
    makeAllocatedFile("Library/Caches/llama.cpp/m.gguf.part", kMiB);

    const AIDiskScan result = scan();
    const AIToolUsage* gpt4all = usageOf(result, "gpt4all");
    ASSERT_TRUE(gpt4all);
    // The index leads because it has two paths of 2,048,000 bytes each, 4,096,000 together,
    // against 3,145,728 for a.gguf and a little over 2 MiB for c.gguf.
    EXPECT_EQ(itemNames(gpt4all), QStringList({"Chats and LocalDocs index", "a.gguf", "c.gguf"}));
    // The chats beside the models do not count the models a second time.
    EXPECT_EQ(gpt4all->items[0].paths, QStringList({path(data + "b.bin"), path(data + "notes.gguf.txt")}));
    // Both ways of measuring meet in this sum: two faked paths, one file with exactly 3 MiB of
    // blocks, and a folder measured afresh since it may take a block itself.
    EXPECT_EQ(gpt4all->bytes(), 2 * 2000 * 1024 + 3 * kMiB + Engine::sizeEach({path(data + "c.gguf")}).first());
    // The .part file has the same size, but its name only contains .gguf and does not end in it.
    EXPECT_EQ(itemNames(usageOf(result, "llamacpp")), QStringList {"m.gguf"});
}

TEST_F(AIScan, GlobsMatchNamesByTheirStartInSortedOrder)
{
    fakeDu({}, 2000);
    const QString caches = makeDir("Library/Caches");
    makeFile("Library/Caches/mlx.x", 10);
    makeFile("Library/Caches/mlx-cache/a", 10);
    makeFile("Library/Caches/mlx/a", 10);
    makeFile("Library/Caches/xmlx/a", 10);

    const AIDiskScan result = scan();
    const AIToolUsage* speech = usageOf(result, "speech-mlx");
    ASSERT_TRUE(speech);
    ASSERT_EQ(speech->items.size(), 1);
    const AIItem& item = speech->items.first();
    // One glob source gives one item with several paths. They sort by character code, where the
    // dash comes before the dot, and xmlx is missing because the match starts at the first letter.
    EXPECT_EQ(item.paths, QStringList({caches + "/mlx", caches + "/mlx-cache", caches + "/mlx.x"}));
    // The id is built from the first path, so the sorted order also keeps it the same from scan to
    // scan.
    EXPECT_EQ(item.id, "speech-mlx:" + caches + "/mlx");
    EXPECT_EQ(item.name, "Caches");
    EXPECT_EQ(item.bytes, 3 * 2000 * 1024);
    // One file inside each of the two folders, and mlx.x itself.
    EXPECT_EQ(item.files, 3);
    EXPECT_FALSE(item.date); // caches carry no date

    // A parent that cannot be read matches nothing.
    Platform::setRefusedFoldersForTesting({caches});
    EXPECT_FALSE(usageOf(scan(), "speech-mlx"));
}

TEST_F(AIScan, RestCountsOnlyWhatNoSourceClaims)
{
    makeFile(".claude/cache/x", 10);
    makeFile(".claude/projects/p/x", 10);
    makeFile(".claude/plugins/x", 10);
    makeFile(".claude/settings.json", 10);
    makeFile(".claude/.DS_Store", 10);
    makeFile(".claude/.credentials.json", 10);
    makeFile(".claude/history.jsonl", 10);
    makeFile(".claude/skills/s/SKILL.md", 10);
    // A claimed folder deeper down: only its unclaimed neighbours count.
    makeFile(".lmstudio/extensions/backends/x", 10);
    makeFile(".lmstudio/extensions/other/x", 10);
    makeFile(".lmstudio/models/pub/m/x", 10);
    makeFile(".lmstudio/settings.json", 10);

    const QSet<QString> claimed = AICatalog::claimedPaths(home(), true);
    // The cache, projects and plugins folders belong to sources and .DS_Store is ignored, while
    // other hidden files count. Skills is returned as one folder, as nothing inside it is claimed.
    EXPECT_EQ(AICatalog::unclaimed(path(".claude"), claimed),
              QStringList({path(".claude/.credentials.json"), path(".claude/history.jsonl"),
                           path(".claude/settings.json"), path(".claude/skills")}));
    // Extensions holds a claimed folder, so it is entered and only the neighbour is returned;
    // models is claimed as a whole and left out.
    EXPECT_EQ(AICatalog::unclaimed(path(".lmstudio"), claimed),
              QStringList({path(".lmstudio/extensions/other"), path(".lmstudio/settings.json")}));
    EXPECT_TRUE(AICatalog::unclaimed(path("missing"), claimed).isEmpty());
}

TEST_F(AIScan, NamesInstalledToolsWhoseDataNeedsFullDiskAccess)
{
    makeDir("Applications/ComfyUI.app"); // the user's own Applications folder
    makeAllocatedFile("Documents/ComfyUI/models/checkpoints/m", kMiB);

    AIDiskScan withoutAccess = scan(false);
    // The application is found in the user's folder, while its models lie in Documents, which a
    // scan without full disk access must not read.
    EXPECT_EQ(withoutAccess.needsAccess, QStringList {"ComfyUI"});
    EXPECT_FALSE(usageOf(withoutAccess, "comfyui")); // its models were not read

    AIDiskScan withAccess = scan(true);
    EXPECT_TRUE(withAccess.needsAccess.isEmpty());
    ASSERT_TRUE(usageOf(withAccess, "comfyui"));
    EXPECT_EQ(itemNames(usageOf(withAccess, "comfyui")), QStringList {"checkpoints/m"});

    // Named even when the guarded folder does not exist; a tool with no guarded source never
    // is; catalog order.
    QDir(path("Documents")).removeRecursively();
    // From here on applications exist in both folders, so the next check also covers merging the
    // two.
    QDir().mkpath(systemApplications() + "/Draw Things.app");
    QDir().mkpath(systemApplications() + "/Ollama.app");
    makeDir("Applications/ChatGPT.app");
    EXPECT_EQ(scan(false).needsAccess, QStringList({"ChatGPT and Codex", "ComfyUI", "Draw Things"}));

    // What was installed only for the user drops out. Ollama is still in the system folder and
    // still goes unnamed.
    QDir(path("Applications")).removeRecursively();
    EXPECT_EQ(scan(false).needsAccess, QStringList {"Draw Things"});
}

TEST_F(AIScan, FindsApplicationsInTheSystemFolderFirst)
{
    const AITool zed = *AICatalog::tool(QStringLiteral("zed"));
    EXPECT_FALSE(AICatalog::appPath(zed));
    const QString user = makeDir("Applications/Zed Preview.app");
    // A later name of the tool is good enough while the first one is not installed.
    EXPECT_EQ(AICatalog::appPath(zed), user);
    makeDir("Applications/Zed.app");
    EXPECT_EQ(AICatalog::appPath(zed), path("Applications/Zed.app")); // the first name wins
    QDir().mkpath(systemApplications() + "/Zed.app");
    // The same name now exists in both folders, and the system one is taken.
    EXPECT_EQ(AICatalog::appPath(zed), systemApplications() + "/Zed.app");
    EXPECT_FALSE(AICatalog::appPath(*AICatalog::tool(QStringLiteral("huggingface")))); // no application at all
}

TEST_F(AIScan, CountsRegularFilesUpToTenThousand)
{
    const QString many = makeDir("many");
    for (int i = 0; i < 25'000; ++i) {
        const QByteArray name = QFile::encodeName(many + QStringLiteral("/d%1/f%2").arg(i / 1000).arg(i));
        // Runs for the first file of each thousand, before the open below, which would fail
        // without the folder. That makes 25 folders of 1000 files.
        if (i % 1000 == 0)
            QDir().mkpath(many + QStringLiteral("/d%1").arg(i / 1000));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Counting stops at the limit, so 10,000 means that many or more.
    EXPECT_EQ(AICatalog::fileCount({many}), 10'000);

    makeFile("three/a", 1);
    makeFile("three/sub/b", 1);
    makeFile("three/sub/c", 1);
    ASSERT_TRUE(QFile::link(many, path("three/link-to-many"))); // not entered, not a file
    const QString single = makeFile("single", 5);
    ASSERT_TRUE(QFile::link(path("three"), path("link-to-three")));
    EXPECT_EQ(AICatalog::fileCount({path("three")}), 3);
    EXPECT_EQ(AICatalog::fileCount({single}), 1);
    // Anything that is not a real folder counts as one file, a link to a folder too.
    EXPECT_EQ(AICatalog::fileCount({path("three"), single, path("link-to-three"), path("missing")}), 6);
    // The limit holds for all paths together: the 3 files found first count towards it, and the
    // result is not 10,003.
    EXPECT_EQ(AICatalog::fileCount({path("three"), many}), 10'000);
}

TEST_F(AIScan, EqualSizesKeepCatalogAndSourceOrder)
{
    fakeDu({{path(".cursor/extensions"), 2000},
            {path(".gemini/settings.json"), 2000},
            {path(".claude/projects"), 1500},
            {path(".claude/plugins"), 1500},
            {path(".claude/cache"), 100}});
    makeFile(".gemini/settings.json", 10);
    makeFile(".cursor/extensions/x", 10);
    makeFile(".claude/cache/x", 10);
    makeFile(".claude/projects/x", 10);
    makeFile(".claude/plugins/x", 10);

    const AIDiskScan result = scan();
    // Totals in KiB are 3100, 2000 and 2000. The tie between the last two is settled by their
    // place in the catalog.
    EXPECT_EQ(toolIds(result), QStringList({"claude-code", "cursor", "gemini"}));
    // The first two tie at 1500 and keep the order of their sources. Cache is listed with only 100
    // KiB, so the floor that dropped a small whisper entry does not apply to it.
    EXPECT_EQ(itemNames(usageOf(result, "claude-code")),
              QStringList({"Session transcripts and memory", "Plugins", "Cache"}));
}

TEST_F(AIScan, JanKeepsTwoItemsOfTheSameName)
{
    fakeDu({}, 2000);
    makeFile("jan/threads/t.json", 10);
    makeFile("Library/Application Support/Jan/settings.json", 10);

    const AIDiskScan result = scan();
    const AIToolUsage* jan = usageOf(result, "jan");
    ASSERT_TRUE(jan);
    // Items are not merged by name: each source keeps its own, and the path in the id tells them
    // apart.
    ASSERT_EQ(jan->items.size(), 2);
    EXPECT_EQ(itemNames(jan), QStringList({"Threads and settings", "Threads and settings"}));
    EXPECT_EQ(jan->items[0].id, "jan:" + path("jan/threads"));
    EXPECT_EQ(jan->items[1].id, "jan:" + path("Library/Application Support/Jan/settings.json"));
    EXPECT_EQ(jan->items[0].kind, AIKind::appData);
}

TEST_F(AIScan, OnlyModelsCarryADate)
{
    fakeDu({}, 2000);
    makeFile(".docker/models/a", 10);
    makeFile(".docker/models/b", 10);
    makeFile("Library/Application Support/Cursor/Cache/x", 10);
    makeFile("Library/Application Support/Cursor/User/x", 10);

    const AIDiskScan result = scan();
    const AIToolUsage* docker = usageOf(result, "docker-models");
    ASSERT_TRUE(docker);
    EXPECT_EQ(itemNames(docker), QStringList {"Model store"});
    EXPECT_TRUE(docker->items[0].date);
    // One item for the whole folder, with both files counted in it.
    EXPECT_EQ(docker->items[0].files, 2);
    const AIToolUsage* cursor = usageOf(result, "cursor");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(itemNames(cursor), QStringList({"App cache", "Chats, settings and workspaces"}));
    // Neither a cache nor app data has a date, although the files on disk do have times.
    for (const AIItem& item : cursor->items)
        EXPECT_FALSE(item.date) << item.name.toStdString();
}
