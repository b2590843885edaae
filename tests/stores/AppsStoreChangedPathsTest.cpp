#include "AppsStoreFixture.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/FileActions.h"
#include "engine/common/Format.h"

#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>

// A home that changes between the scan and the removal: a folder on the way swapped for a link
// to the user's documents, before the removal or in the middle of it, a file rewritten, a
// maker's folder that leads out of ~/Library. The documents must survive, and nothing that did
// not move may count as freed.
class AppsStoreChangedPathsTest : public AppsStoreFixture {
protected:
    void SetUp() override
    {
        AppsStoreFixture::SetUp();
        thesis = makeFile("Documents/Proj/Foo.app/thesis.txt", 500);
        novel = makeFile("Documents/Proj/com.gone.tool/novel.txt", 700);
    }

    // Swaps the two entries at once, as a same-user process can.
    void exchange(const QString& a, const QString& b) const
    {
        ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                              RENAME_EXCHANGE),
                  0)
            << a.toStdString();
    }

    // Turns the folder into a link to ~/Documents/Proj in one step; the folder itself moves
    // beside it, to `moved`.
    void swapForLink(const QString& folder, const QString& moved) const
    {
        ASSERT_TRUE(QFile::link(path("Documents/Proj"), moved));
        exchange(folder, moved);
    }

    void expectDocumentsKept() const
    {
        EXPECT_EQ(QFileInfo(thesis).size(), 500);
        EXPECT_EQ(QFileInfo(novel).size(), 700);
    }

    QString thesis;
    QString novel;
};

// ~/Applications/Tools/Foo.app is scanned; then Tools becomes a link to a folder that holds a
// Foo.app of the user's own.
TEST_F(AppsStoreChangedPathsTest, ABundleWhoseFolderBecameALinkStays)
{
    const QString foo = TestBundles::makeBundleWithID(userApp("Tools/Foo.app"), "com.acme.foo");
    makeFile("Applications/Tools/Foo.app/Contents/MacOS/foo", 4096);
    AppsStore store;
    scanToEnd(store);
    store.setSelectedApps({foo});
    store.requestUninstall();
    swapForLink(userApp("Tools"), userApp("Tools.moved"));
    const qsizetype start = ActivityLog::shared().lines().size();
    FreedReports freed;
    confirm(store);

    EXPECT_TRUE(ActivityLog::shared().lines().mid(start).contains(
        QStringLiteral("[fail] ~/Applications/Tools/Foo.app \u2014 changed since the scan")));
    ASSERT_TRUE(store.notice());
    EXPECT_TRUE(
        store.notice()->message.contains(QStringLiteral("~/Applications/Tools/Foo.app \u2014 changed since the scan")));
    EXPECT_TRUE(freed.amounts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(userApp("Tools.moved/Foo.app/Contents/Info.plist")));
    expectDocumentsKept();
}

// The folders on the way are swapped for links after the check, just before each move: what
// moves is what was checked, from the folders that were opened.
TEST_F(AppsStoreChangedPathsTest, AFolderSwappedBetweenTheCheckAndTheMoveIsNotFollowed)
{
    const QString foo = TestBundles::makeBundleWithID(userApp("Tools/Foo.app"), "com.acme.foo");
    remember({{"com.gone.tool", "Gone Tool"}});
    makeFile("Library/Application Support/com.gone.tool/data", 3000);
    AppsStore store;
    scanToEnd(store);
    ASSERT_EQ(store.leftovers().size(), 1);
    QStringList swapped;
    FileActions::setBeforeActingForTesting([&](const QString& acting) {
        if (acting == foo) {
            swapForLink(userApp("Tools"), userApp("Tools.moved"));
            swapped.append(acting);
        } else if (acting == library("Application Support/com.gone.tool")) {
            swapForLink(library("Application Support"), library("Application Support.moved"));
            swapped.append(acting);
        }
    });
    store.setSelectedApps({foo});
    store.requestUninstall();
    confirm(store);
    store.toggleAllLeftovers();
    store.requestTrashLeftovers();
    confirm(store);

    EXPECT_EQ(swapped.size(), 2);
    EXPECT_FALSE(store.notice()) << store.notice()->message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userApp("Tools.moved/Foo.app")));
    EXPECT_FALSE(QFileInfo::exists(library("Application Support.moved/com.gone.tool")));
    EXPECT_TRUE(QFileInfo::exists(path(".local/share/Trash/files/Foo.app/Contents/Info.plist")));
    EXPECT_TRUE(QFileInfo::exists(path(".local/share/Trash/files/com.gone.tool/data")));
    expectDocumentsKept();
}

// A path that is no longer what the scan read stays, and counts at the size the scan gave it.
TEST_F(AppsStoreChangedPathsTest, ALeftoverPathThatChangedStaysAndCountsAsTheScanMeasuredIt)
{
    const QString cache = library("Caches/com.gone.tool");
    const QString plist = library("Preferences/com.gone.tool.plist");
    const struct {
        const char* what;
        std::function<void()> change;
        QString changed;
    } table[] = {
        {"the preference file rewritten",
         [&] { makeFile("Library/Preferences/com.gone.tool.plist", QByteArray("rewritten, longer than before")); },
         plist},
        {"the cache folder swapped for another, larger folder",
         [&] {
             makeFile("Library/Caches/com.gone.tool.other/big", 90'000);
             exchange(cache, library("Caches/com.gone.tool.other"));
         },
         cache},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        QDir(path("Library")).removeRecursively();
        remember({{"com.gone.tool", "Gone Tool"}});
        makeFile("Library/Caches/com.gone.tool/data", 30'000);
        makeFile("Library/Preferences/com.gone.tool.plist", QByteArray("short"));
        AppsStore store;
        scanToEnd(store);
        ASSERT_EQ(store.leftovers().size(), 1);
        const AppLeftover leftover = store.leftovers().first();
        row.change();
        store.toggleAllLeftovers();
        store.requestTrashLeftovers();
        FreedReports freed;
        const qsizetype start = ActivityLog::shared().lines().size();
        confirm(store);

        const qint64 moved = leftover.bytes - leftover.scanned.value(row.changed).bytes;
        ASSERT_GT(moved, 0);
        const QStringList log = ActivityLog::shared().lines().mid(start);
        EXPECT_TRUE(log.contains("[fail] " + Engine::displayPath(row.changed)
                                 + QStringLiteral(" \u2014 changed since the scan")))
            << log.join('\n').toStdString();
        EXPECT_TRUE(log.contains("[apps] Leftovers of Gone Tool: 1 item moved to Trash, " + Format::bytes(moved)))
            << log.join('\n').toStdString();
        EXPECT_EQ(freed.amounts, QList<qint64>({moved}));
        ASSERT_TRUE(store.notice());
        EXPECT_TRUE(QFileInfo::exists(row.changed));
        expectDocumentsKept();
    }
}

// A gone application's maker folder is a link to the user's documents: nothing reached through
// it is offered, and no byte of it is counted.
TEST_F(AppsStoreChangedPathsTest, AMakersFolderLinkedOutOfLibraryGivesNothing)
{
    remember({{"com.acme.writer", "Acme Writer"}});
    makeFile("Documents/Acme/Writer/novel.db", 200'000);
    makeDir("Library/Application Support");
    ASSERT_TRUE(QFile::link(path("Documents/Acme"), library("Application Support/Acme")));
    makeFile("Library/Caches/com.acme.writer/data", 1000);
    AppsStore store;
    scanToEnd(store);
    ASSERT_EQ(store.leftovers().size(), 1);
    EXPECT_EQ(store.leftovers().first().paths, QStringList({library("Caches/com.acme.writer")}));
    EXPECT_LT(store.leftoverBytes(), 200'000);
    store.toggleAllLeftovers();
    store.requestTrashLeftovers();
    confirm(store);
    EXPECT_EQ(QFileInfo(path("Documents/Acme/Writer/novel.db")).size(), 200'000);
    expectDocumentsKept();
}
