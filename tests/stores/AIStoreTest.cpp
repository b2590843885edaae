#include "stores/AIStore.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Format.h"
#include "platform/Home.h"
#include "platform/Trash.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/OllamaFiles.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using OllamaFiles::blob;
using OllamaFiles::digest;
using OllamaFiles::manifest;

namespace {
constexpr qint64 kBlob = 400'000; // three of them lift Ollama over the scan's floor of 1 MB
}

// A fake home with an Ollama store of two models sharing a blob:
// m1 = {A, S}, m2 = {S, B}.
class AIStoreTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
        makeStore();
    }

    // A folder beside the home holding keep.txt, a file no run may touch.
    QString folderOutside() const
    {
        const QString outside = QDir::cleanPath(home() + "/../outside");
        QDir().mkpath(outside);
        QFile keep(outside + "/keep.txt");
        if (keep.open(QIODevice::WriteOnly))
            keep.write("must survive");
        return outside;
    }

    void makeStore()
    {
        store_ = path(".ollama/models");
        blobA_ = blob(store_, digest('a'), kBlob);
        blobS_ = blob(store_, digest('c'), kBlob);
        blobB_ = blob(store_, digest('b'), kBlob);
        m1_ = manifest(store_, "m1/latest", {digest('a'), digest('c')});
        m2_ = manifest(store_, "m2/latest", {digest('c'), digest('b')});
    }

    static void scanAndWait(AIStore& ai)
    {
        ai.scanDisk();
        ASSERT_TRUE(runEventsUntil([&] { return !ai.diskScanning(); }));
    }

    static const AIToolUsage* usage(const AIStore& ai, const QString& id)
    {
        for (const AIToolUsage& usage : ai.tools()) {
            if (usage.tool.id == id)
                return &usage;
        }
        return nullptr;
    }

    static std::optional<AIItem> item(const AIStore& ai, const QString& name)
    {
        for (const AIItem& item : ai.allItems()) {
            if (item.name == name)
                return item;
        }
        return std::nullopt;
    }

    static QStringList names(const QList<AIItem>& items)
    {
        QStringList list;
        for (const AIItem& item : items)
            list.append(item.name);
        return list;
    }

    QString store_, blobA_, blobS_, blobB_, m1_, m2_;
};

TEST_F(AIStoreTest, HomeFollowsTheEnvironment)
{
    const QString current = QDir::currentPath();
    const struct {
        std::optional<QByteArray> value;
        QString home;
    } cases[] = {
        {std::nullopt, Platform::homeFolder()},
        {QByteArray(""), Platform::homeFolder()},
        {QByteArray("rel/./x/"), current + "/rel/x"},
        {QByteArray("/srv/ai/"), "/srv/ai/"},
    };
    for (const auto& [value, home] : cases) {
        if (value)
            qputenv("BRIMWICK_AI_HOME", *value);
        else
            qunsetenv("BRIMWICK_AI_HOME");
        AIStore::resetForTesting();
        EXPECT_EQ(AIStore::home(), home) << (value ? value->constData() : "unset");
    }
    // A home given with a trailing "/" still holds what lies below it, and nothing else.
    EXPECT_TRUE(AICatalog::isSafeToTrash("/srv/ai/.ollama", AIStore::home()));
    EXPECT_FALSE(AICatalog::isSafeToTrash("/srv/ai", AIStore::home()));

    qputenv("BRIMWICK_AI_DEBUG", ",dump,,Expand, select");
    AIStore::resetForTesting();
    EXPECT_EQ(AIStore::debug(), (QSet<QString> {"dump", "Expand", " select"}));
}

TEST_F(AIStoreTest, ScanIsSingleAndPrunesTheSelection)
{
    AIStore ai;
    int applied = 0;
    bool wasScanning = false;
    QObject::connect(&ai, &AIStore::changed, [&] {
        if (wasScanning && !ai.diskScanning())
            ++applied;
        wasScanning = ai.diskScanning();
    });
    ai.scanDisk();
    ai.scanDisk();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    runEventsUntil([] { return false; }, 300);
    EXPECT_EQ(applied, 1);
    ASSERT_TRUE(usage(ai, "ollama"));
    EXPECT_EQ(ai.diskToolNames(), QStringList {"Ollama"});
    // Three blobs, the shared one once, and the two manifests.
    EXPECT_EQ(ai.diskBytes(), 3 * kBlob + QFileInfo(m1_).size() + QFileInfo(m2_).size());
    ASSERT_TRUE(ai.diskScannedAt());

    ai.toggle(*item(ai, "m1:latest"));
    ai.toggle(*item(ai, "m2:latest"));
    QFile::remove(m2_);
    scanAndWait(ai);
    EXPECT_EQ(names(ai.selectedItems()), QStringList {"m1:latest"});
}

TEST_F(AIStoreTest, StaleModelsStartNinetyDaysBack)
{
    AIStore ai;
    scanAndWait(ai);
    const std::optional<AIItem> m1 = item(ai, "m1:latest");
    ASSERT_TRUE(m1 && m1->date);
    const QDateTime made = *m1->date;
    EXPECT_TRUE(ai.staleModels(made.addSecs(AIStore::staleSeconds)).isEmpty());
    EXPECT_EQ(names(ai.staleModels(made.addSecs(AIStore::staleSeconds + 1))), (QStringList {"m1:latest", "m2:latest"}));
    ai.selectStaleModels(made.addSecs(AIStore::staleSeconds));
    EXPECT_TRUE(ai.selection().isEmpty());
    ai.selectStaleModels(made.addSecs(AIStore::staleSeconds + 1));
    EXPECT_EQ(ai.selection().size(), 2);
}

TEST(AIStoreTick, ToolTickSelectsBulkItemsAndClearsAll)
{
    AIToolUsage usage;
    const auto make = [](const QString& id, AIKind kind) {
        AIItem item;
        item.id = id;
        item.kind = kind;
        return item;
    };
    usage.items = {make("t:m1", AIKind::models), make("t:m2", AIKind::models), make("t:data", AIKind::appData)};
    using Ids = QSet<QString>;
    const struct {
        Ids before;
        Ids after;
        CheckMark markBefore;
    } cases[] = {
        {{}, {"t:m1", "t:m2"}, CheckMark::off},
        {{"t:m1", "t:m2"}, {}, CheckMark::mixed},
        {{"t:m1", "t:m2", "t:data"}, {}, CheckMark::on},
        {{"t:m1"}, {"t:m1", "t:m2"}, CheckMark::mixed},
        {{"t:data"}, {"t:data", "t:m1", "t:m2"}, CheckMark::mixed},
        {{"other"}, {"other", "t:m1", "t:m2"}, CheckMark::off},
    };
    for (const auto& [before, after, markBefore] : cases) {
        AIStore ai;
        for (const QString& id : before) {
            AIItem item;
            item.id = id;
            ai.toggle(item);
        }
        EXPECT_EQ(ai.mark(usage), markBefore) << before.values().join(',').toStdString();
        ai.toggle(usage);
        EXPECT_EQ(ai.selection(), after) << before.values().join(',').toStdString();
    }
    AIToolUsage onlyData;
    onlyData.items = {make("d:data", AIKind::appData)};
    AIStore ai;
    ai.toggle(onlyData.items.first());
    ai.toggle(onlyData);
    EXPECT_TRUE(ai.selection().isEmpty());
}

TEST_F(AIStoreTest, TrashWarningParagraphs)
{
    makeFile(".ollama/history", 10'000);
    makeFile(".ollama/logs/server.log", 10'000);
    makeFile("Library/Caches/ollama/cache.bin", 10'000);
    AIProcessGroup running;
    running.role = AIProcessGroup::Role::tool;
    running.toolID = "ollama";
    running.title = "Ollama";
    AIStore ai(nullptr, [running] { return AILiveSample {{running}, {}, 0, 0}; });
    scanAndWait(ai);
    ai.refreshLive();
    ASSERT_TRUE(runEventsUntil([&] { return ai.liveSampled(); }));

    const QString data = "Prompt history, keys and logs";
    const QString first = "This moves " + QString("%1")
        + " from Ollama to the Trash. "
          "You can put it back until the Trash is emptied.";
    const QString running1 = "\n\nOllama is running. Quit it first, or the files may be written again.";
    ai.toggle(*item(ai, "m1:latest"));
    ai.toggle(*item(ai, "m2:latest"));
    ai.toggle(*item(ai, data));
    const QString freed = ai.trashWarning().section(' ', 2, 3);
    EXPECT_EQ(ai.trashWarning(),
              first.arg(freed)
                  + "\n\n1 of 3 is app data, which holds your chat history, sessions and "
                    "settings. Those do not come back by themselves."
                  + running1);
    ai.toggle(*item(ai, data));
    EXPECT_EQ(ai.trashWarning(), first.arg(ai.trashWarning().section(' ', 2, 3)) + running1);

    AIStore quiet;
    scanAndWait(quiet);
    quiet.toggle(*item(quiet, "m1:latest"));
    EXPECT_EQ(quiet.trashWarning(), first.arg(quiet.trashWarning().section(' ', 2, 3)));
    EXPECT_FALSE(quiet.trashWarning().contains("\n"));
}

// Two running tools: one sentence, "are" and "them".
TEST_F(AIStoreTest, TrashWarningWithTwoRunningTools)
{
    makeFile(".lmstudio/models/org/model/weights.gguf", 1'100'000);
    QList<AIProcessGroup> groups;
    for (const char* id : {"ollama", "lmstudio"}) {
        AIProcessGroup group;
        group.toolID = QString(id);
        group.title = AICatalog::tool(QString(id))->name;
        groups.append(group);
    }
    AIStore ai(nullptr, [groups] { return AILiveSample {groups, {}, 0, 0}; });
    scanAndWait(ai);
    ai.refreshLive();
    ASSERT_TRUE(runEventsUntil([&] { return ai.liveSampled(); }));
    ai.toggle(*usage(ai, "ollama"));
    ai.toggle(*usage(ai, "lmstudio"));
    const QString expectedTools = QLocale().createSeparatedList({"LM Studio", "Ollama"});
    EXPECT_TRUE(ai.trashWarning().contains(" from " + expectedTools + " to the Trash. ")
                || ai.trashWarning().contains(" from " + QLocale().createSeparatedList({"Ollama", "LM Studio"})))
        << ai.trashWarning().toStdString();
    EXPECT_TRUE(ai.trashWarning().endsWith(" are running. Quit them first, or the files may be written again."))
        << ai.trashWarning().toStdString();
}

TEST_F(AIStoreTest, TrashRunLogsCountsFailuresAndRescans)
{
    qint64 reported = -1;
    const QObject listening;
    QObject::connect(&FreedNotifier::shared(), &FreedNotifier::brimwickFreed, &listening,
                     [&](qint64 bytes) { reported = bytes; });
    // A blob whose model stays is not tried, so it is no failure: with both manifests refused,
    // the three blobs stay as well.
    const struct {
        QStringList refused;
        qsizetype failed;
        std::optional<QString> failure;
    } cases[] = {
        {{}, 0, std::nullopt},
        {{"a", "m2"}, 2, "2 of 5 could not be moved to the Trash. The Log lists each one."},
        {{"a", "s", "b", "m1", "m2"}, 2, "2 of 5 could not be moved to the Trash. The Log lists each one."},
    };
    for (const auto& [refused, failed, failure] : cases) {
        const QMap<QString, QString> byName {{"a", blobA_}, {"s", blobS_}, {"b", blobB_}, {"m1", m1_}, {"m2", m2_}};
        QStringList paths;
        for (const QString& name : refused)
            paths.append(byName.value(name));
        Platform::setUntrashableForTesting(paths);
        ActivityLog::shared().clearForTesting();
        reported = -1;
        makeStore();

        AIStore ai;
        scanAndWait(ai);
        ASSERT_TRUE(usage(ai, "ollama"));
        ai.toggle(*usage(ai, "ollama"));
        ASSERT_EQ(ai.selection().size(), 2);
        ai.trashSelected();
        ai.trashSelected();
        EXPECT_TRUE(ai.trashing());
        ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));

        const QStringList lines = ActivityLog::shared().lines();
        ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.at(0).startsWith("[trash] AI usage: 2 items, ")) << lines.at(0).toStdString();
        EXPECT_TRUE(lines.at(0).endsWith(" moved to Trash")) << lines.at(0).toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression("^\\[fail\\] ")).size(), failed);
        EXPECT_EQ(ai.trashFailure(), failure);
        EXPECT_EQ(ai.lastTrash().items, 2);
        EXPECT_EQ(ai.lastTrash().failed, failed);
        EXPECT_EQ(lines.at(0), "[trash] AI usage: 2 items, " + Format::bytes(ai.lastTrash().freed) + " moved to Trash");
        EXPECT_TRUE(ai.selection().isEmpty());
        EXPECT_TRUE(ai.diskScanned());
        if (refused.size() == 5) {
            EXPECT_EQ(reported, 0);
            EXPECT_EQ(lines.at(0), "[trash] AI usage: 2 items, 0 KB moved to Trash");
            EXPECT_TRUE(usage(ai, "ollama"));
        } else {
            EXPECT_GT(reported, 0);
        }
        if (refused.isEmpty()) {
            EXPECT_FALSE(usage(ai, "ollama")) << "the rescan shows the store empty";
            EXPECT_EQ(lines.mid(1),
                      (QStringList {"[trash] " + Engine::displayPath(m1_), "[trash] " + Engine::displayPath(m2_),
                                    "[trash] " + Engine::displayPath(blobA_), "[trash] " + Engine::displayPath(blobB_),
                                    "[trash] " + Engine::displayPath(blobS_)}));
        }
    }
}

// Every line a Trash run writes, byte for byte: the summary with what moved, then each planned
// path unindented in the plan's order (moved, refused by the system, rewritten since the scan,
// kept because the model that uses it stays).
TEST_F(AIStoreTest, TheTrashLogShowsTheSummaryThenEachPlannedPath)
{
    AIStore ai;
    scanAndWait(ai);
    ai.toggle(*usage(ai, "ollama"));
    Platform::setUntrashableForTesting({m2_});
    ASSERT_TRUE(QFile::remove(blobA_));
    blob(store_, digest('a'), kBlob);
    const qint64 movedBytes = Engine::size({m1_});
    const qsizetype start = ActivityLog::shared().lines().size();
    ai.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));

    EXPECT_EQ(ActivityLog::shared().lines().mid(start),
              (QStringList {"[trash] AI usage: 2 items, " + Format::bytes(movedBytes) + " moved to Trash",
                            "[trash] " + Engine::displayPath(m1_),
                            "[fail] " + Engine::displayPath(m2_) + " \u2014 Operation not permitted",
                            "[fail] " + Engine::displayPath(blobA_) + " \u2014 changed since the scan",
                            "[skip] " + Engine::displayPath(blobB_) + " (kept: a model may still use it)",
                            "[skip] " + Engine::displayPath(blobS_) + " (kept: a model may still use it)"}));
    EXPECT_EQ(ai.trashFailure(), "2 of 5 could not be moved to the Trash. The Log lists each one.");
}

// The moves of a run are made whether or not the store is still there when it ends: the log
// keeps every line of it, as it does for the other stores.
TEST_F(AIStoreTest, AStoreDeletedDuringATrashRunStillLogsItsMoves)
{
    auto* ai = new AIStore;
    scanAndWait(*ai);
    ai->toggle(*usage(*ai, "ollama"));
    ActivityLog::shared().clearForTesting();
    ai->trashSelected();
    delete ai;

    const QStringList expected {"[trash] " + Engine::displayPath(m1_), "[trash] " + Engine::displayPath(m2_),
                                "[trash] " + Engine::displayPath(blobA_), "[trash] " + Engine::displayPath(blobB_),
                                "[trash] " + Engine::displayPath(blobS_)};
    ASSERT_TRUE(runEventsUntil([&] { return ActivityLog::shared().lines().size() == expected.size() + 1; }))
        << ActivityLog::shared().lines().join('\n').toStdString();
    const QStringList lines = ActivityLog::shared().lines();
    EXPECT_TRUE(lines.at(0).startsWith("[trash] AI usage: 2 items, ")) << lines.at(0).toStdString();
    EXPECT_EQ(lines.mid(1), expected);
    EXPECT_FALSE(QFile::exists(m1_));
}

// A home with a linked folder, names with a line feed and with bytes that are not UTF-8, and a
// file outside it: the run moves what was listed, links as links, and nothing outside.
TEST_F(AIStoreTest, TrashRunInAHostileHome)
{
    const QString outside = folderOutside();
    ASSERT_TRUE(QFile::exists(outside + "/keep.txt"));
    ASSERT_EQ(symlink(outside.toLocal8Bit().constData(), path(".ollama/linked").toLocal8Bit().constData()), 0);
    makeFile(".ollama/history\nold", 10'000);
    makeFile("Library/Caches/ollama/line\nfeed", 10'000);
    const QByteArray invalid = QFile::encodeName(path("Library/Caches/ollama/")) + "bad\xff";
    ::close(::open(invalid.constData(), O_CREAT | O_WRONLY, 0600));

    AIStore ai;
    scanAndWait(ai);
    for (const AIItem& item : usage(ai, "ollama")->items)
        ai.toggle(item);
    ai.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));

    EXPECT_EQ(ActivityLog::shared().lines().filter("[fail]"), QStringList {})
        << ActivityLog::shared().lines().join('\n').toStdString();
    EXPECT_EQ(ai.trashFailure(), std::nullopt);
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
    EXPECT_FALSE(QFileInfo::exists(path(".ollama/linked")));
    EXPECT_TRUE(QFileInfo(Platform::trashFolder() + "/files/linked").isSymLink());
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/ollama/line\nfeed"));
    struct stat status;
    EXPECT_EQ(::lstat((QFile::encodeName(Platform::trashFolder() + "/files/ollama/") + "bad\xff").constData(), &status),
              0);
    EXPECT_FALSE(usage(ai, "ollama"));
}

// A listed cache folder with a folder from outside the home bind-mounted inside it: the folder
// is refused whole, nothing in it or on the mount's far side moves, and the rest of the run goes.
TEST_F(AIStoreTest, AFolderHoldingAMountStaysWholeWhileTheRestGoes)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QString outside = folderOutside();
    ASSERT_TRUE(QFile::exists(outside + "/keep.txt"));
    const QString cache = path("Library/Caches/ollama");
    const QString beside = makeFile("Library/Caches/ollama/cache.bin", 10'000);
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(outside, makeDir("Library/Caches/ollama/mnt")))
        GTEST_SKIP() << "no permission to mount here";

    AIStore ai;
    scanAndWait(ai);
    ASSERT_TRUE(usage(ai, "ollama"));
    for (const AIItem& item : usage(ai, "ollama")->items)
        ai.toggle(item);
    ai.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));

    const QStringList lines = ActivityLog::shared().lines();
    EXPECT_EQ(lines.filter("[fail]"),
              QStringList {"[fail] " + Engine::displayPath(cache)
                           + QStringLiteral(" \u2014 holds a mounted file system; nothing was moved")})
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("[trash] " + Engine::displayPath(m1_))) << lines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(m1_));
    EXPECT_TRUE(ai.trashFailure().has_value());
    EXPECT_EQ(QFileInfo(beside).size(), 10'000);
    QFile throughMount(cache + "/mnt/keep.txt");
    ASSERT_TRUE(throughMount.open(QIODevice::ReadOnly));
    EXPECT_EQ(throughMount.readAll(), "must survive");
    EXPECT_FALSE(QFileInfo::exists(Platform::trashFolder() + "/files/ollama"));
}

TEST_F(AIStoreTest, MoveSkipsChangedAndGonePathsAndGoesOn)
{
    const QString gone = path(".ollama/gone");
    const QString changed = makeFile(".ollama/changed", 5000);
    const QString kept = makeFile(".ollama/kept", 5000);
    const AIStore::Shown shown = AIStore::record({changed, kept});
    QFile::remove(changed);
    makeFile(".ollama/changed", 5000);
    const QString unrecorded = makeFile(".ollama/unrecorded", 5000);

    const AIStore::TrashOutcome outcome = AIStore::moveToTrash({gone, changed, unrecorded, kept}, shown);
    const QStringList lines = linesOf(outcome.outcomes);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).startsWith("[fail] ~/.ollama/gone \u2014 ")) << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), "[fail] ~/.ollama/changed \u2014 changed since the scan");
    EXPECT_EQ(lines.at(2), "[fail] ~/.ollama/unrecorded \u2014 changed since the scan");
    EXPECT_EQ(lines.at(3), "[trash] ~/.ollama/kept");
    EXPECT_EQ(outcome.freed, Engine::size({Platform::trashFolder() + "/files/kept"}));
    EXPECT_TRUE(QFile::exists(changed));
    EXPECT_TRUE(QFile::exists(unrecorded));
}

// Paths outside the places items are moved from are failures of the run, not silent gaps.
TEST_F(AIStoreTest, UnsafePathsAreFailedMoves)
{
    const QString outside = QDir::cleanPath(home() + "/../elsewhere");
    QDir().mkpath(outside);
    AIItem item;
    item.id = "x";
    item.paths = {outside, path("Library"), path("Library/Caches/x")};
    makeDir("Library/Caches/x");
    const AIStore::Shown shown = AIStore::record({path("Library/Caches/x")});
    EXPECT_EQ(AIStore::plan({item}, home()), QStringList {path("Library/Caches/x")});
    const AIStore::TrashOutcome outcome = AIStore::trash({item}, home(), shown);
    EXPECT_EQ(linesOf(outcome.outcomes),
              (QStringList {"[fail] " + outside + " \u2014 outside the places AI items are moved from",
                            "[fail] ~/Library \u2014 outside the places AI items are moved from",
                            "[trash] ~/Library/Caches/x"}));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(path("Library")));
}

// A Trash run that ends while a scan started before its moves is still running: that scan may
// show what is in the Trash by now, so one more follows it.
TEST_F(AIStoreTest, ATrashRunEndingDuringAScanGetsAScanAfterIt)
{
    makeFile("Library/Caches/ollama/cache.bin", 300'000);
    AIStore ai;
    scanAndWait(ai);
    // From now on measuring the cache folder waits for the gate; nothing else does.
    addTool("du",
            "case \"$*\" in *Library/Caches/ollama*) " + gateWait("du")
                + " ;; esac\nexec /usr/bin/du \"$@\"");
    int scans = 0;
    bool wasScanning = false;
    QObject::connect(&ai, &AIStore::changed, [&] {
        if (wasScanning && !ai.diskScanning())
            ++scans;
        wasScanning = ai.diskScanning();
    });
    ai.toggle(*item(ai, "m1:latest"));
    ai.trashSelected();
    ai.scanDisk();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing(); }));
    EXPECT_TRUE(ai.diskScanning());
    ASSERT_TRUE(openGate("du"));
    ASSERT_TRUE(runEventsUntil([&] { return scans == 2 && !ai.diskScanning(); }));
    EXPECT_FALSE(item(ai, "m1:latest"));
    EXPECT_TRUE(item(ai, "m2:latest"));
}

// A manifest that does not move, refused by the system or pulled again since the scan, keeps
// every blob its model uses, shared or not: the model left on the disk is whole. The other
// model goes with the blob only it used.
TEST_F(AIStoreTest, AManifestThatStaysKeepsEveryBlobOfItsModel)
{
    const struct {
        const char* name;
        std::function<void(const QString& manifest)> keep;
        QString line;
    } cases[] = {
        {"refused", [](const QString& manifest) { Platform::setUntrashableForTesting({manifest}); },
         " \u2014 Operation not permitted"},
        {"pulled again",
         [](const QString& manifest) {
             QFile file(manifest);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(" ");
         },
         " \u2014 changed since the scan"},
    };
    // Ollama's own files keep the tool listed when only one model is left.
    makeFile(".ollama/history", 600'000);
    for (const auto& [name, keep, line] : cases) {
        Platform::setUntrashableForTesting({});
        QDir(store_).removeRecursively();
        makeStore();
        AIStore ai;
        scanAndWait(ai);
        const qint64 wholeModel = item(ai, "m1:latest")->bytes;
        ai.toggle(*usage(ai, "ollama"));
        keep(m1_);
        ActivityLog::shared().clearForTesting();
        ai.trashSelected();
        ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); })) << name;

        EXPECT_TRUE(ActivityLog::shared().lines().contains("[fail] " + Engine::displayPath(m1_) + line))
            << name << "\n"
            << ActivityLog::shared().lines().join('\n').toStdString();
        for (const QString& kept : {m1_, blobA_, blobS_})
            EXPECT_TRUE(QFile::exists(kept)) << name << " " << kept.toStdString();
        for (const QString& moved : {m2_, blobB_})
            EXPECT_FALSE(QFile::exists(moved)) << name << " " << moved.toStdString();
        ASSERT_TRUE(item(ai, "m1:latest")) << name;
        EXPECT_EQ(item(ai, "m1:latest")->bytes, wholeModel + (QString(name) == "pulled again" ? 1 : 0)) << name;
        EXPECT_FALSE(item(ai, "Unfinished and orphaned downloads")) << name;
    }
}

// A store with a manifest that cannot be read: the estimate is what the run moves (the chosen
// manifest alone), the confirmation says why the model's files stay, and the blobs no readable
// manifest names are listed as orphaned downloads that cannot be ticked.
TEST_F(AIStoreTest, AStoreWithAnUnreadableManifestPromisesOnlyWhatMoves)
{
    manifest(store_, "broken/latest", {"sha256-not-a-digest"});
    const QString leftOver = blob(store_, digest('d'), 300'000);
    AIStore ai;
    scanAndWait(ai);
    EXPECT_TRUE(ai.keepsModelFiles());
    const std::optional<AIItem> orphans = item(ai, "Unfinished and orphaned downloads");
    ASSERT_TRUE(orphans);
    EXPECT_EQ(orphans->bytes, 300'000);
    EXPECT_FALSE(orphans->canBeTicked());
    const AIToolUsage& ollama = *usage(ai, "ollama");
    EXPECT_EQ(names(AIStore::bulkItems(ollama)), (QStringList {"m1:latest", "m2:latest", "broken:latest"}));

    ai.toggle(*orphans);
    EXPECT_TRUE(ai.selection().isEmpty());
    ai.toggle(ollama);
    EXPECT_EQ(ai.mark(ollama), CheckMark::on);
    ai.toggle(ollama);
    ai.toggle(*item(ai, "m1:latest"));
    const qint64 estimate = AICatalog::freedBytes(ai.selectedItems(), ai.allItems());
    EXPECT_EQ(estimate, QFileInfo(m1_).size());
    EXPECT_TRUE(ai.trashWarning().startsWith("This moves " + Format::bytes(estimate) + " from Ollama"));
    EXPECT_TRUE(ai.trashWarning().contains(
        "\n\nModel files another model may use stay: a manifest in ~/.ollama/models could not be read."))
        << ai.trashWarning().toStdString();

    ActivityLog::shared().clearForTesting();
    ai.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));
    EXPECT_EQ(ActivityLog::shared().lines().mid(1), QStringList {"[trash] " + Engine::displayPath(m1_)});
    EXPECT_EQ(ai.trashFailure(), std::nullopt);
    // What m1 alone used is counted again, and kept.
    const std::optional<AIItem> after = item(ai, "Unfinished and orphaned downloads");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->paths, (QStringList {blobA_, leftOver}));
    EXPECT_EQ(after->bytes, kBlob + 300'000);
    EXPECT_FALSE(after->canBeTicked());
    EXPECT_TRUE(QFile::exists(blobA_));
}

// A model store that is a link to a folder outside the home: its rows and the confirmation
// name the real folder, the move goes from the folder the scan found, a file beside the store
// survives, and a folder replaced since the scan is refused.
TEST_F(AIStoreTest, AStoreReachedThroughALinkNamesItsRealFolder)
{
    const QString outside = QDir::cleanPath(home() + "/../elsewhere");
    QDir(store_).removeRecursively();
    QDir().mkpath(outside + "/models");
    const QString keep = OllamaFiles::write(outside + "/keep.txt", "must survive");
    ASSERT_TRUE(QFile::link(outside + "/models", store_));
    makeStore();
    const QString realM1 = outside + "/models/manifests/registry.ollama.ai/library/m1";
    const QString realM2 = outside + "/models/manifests/registry.ollama.ai/library/m2";

    AIStore ai;
    scanAndWait(ai);
    ASSERT_TRUE(item(ai, "m1:latest"));
    EXPECT_EQ(item(ai, "m1:latest")->paths, QStringList {m1_}) << "the path as the user knows it";
    EXPECT_EQ(item(ai, "m1:latest")->linkedFolders, QStringList {realM1});
    ai.toggle(*item(ai, "m1:latest"));
    ai.toggle(*item(ai, "m2:latest"));
    EXPECT_TRUE(ai.trashWarning().contains("\n\nSome of these files are in " + Engine::displayPath(realM1)
                                           + ", reached through a link.\nSome of these files are in "
                                           + Engine::displayPath(realM2) + ", reached through a link."))
        << ai.trashWarning().toStdString();

    // m2's folder is swapped for another holding a manifest of the same name.
    ASSERT_TRUE(QDir().rename(realM2, outside + "/m2-shown"));
    manifest(outside + "/models", "m2/latest", {digest('c'), digest('b')});
    ai.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));

    EXPECT_FALSE(QFile::exists(realM1 + "/latest"));
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/latest"));
    EXPECT_TRUE(ActivityLog::shared().lines().contains("[fail] " + Engine::displayPath(m2_)
                                                       + " \u2014 changed since the scan"));
    EXPECT_TRUE(QFile::exists(realM2 + "/latest"));
    EXPECT_TRUE(QFile::exists(outside + "/m2-shown/latest"));
    // m1's own blob went; those the new m2 uses stay with it.
    EXPECT_FALSE(QFile::exists(outside + "/models/blobs/" + QFileInfo(blobA_).fileName()));
    EXPECT_TRUE(QFile::exists(outside + "/models/blobs/" + QFileInfo(blobS_).fileName()));
    EXPECT_TRUE(QFile::exists(outside + "/models/blobs/" + QFileInfo(blobB_).fileName()));
    EXPECT_TRUE(QFile::exists(keep));
}
