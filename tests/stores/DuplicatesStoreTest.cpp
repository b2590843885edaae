#include "stores/DuplicatesStore.h"
#include "engine/common/ActivityLog.h"
#include "platform/Home.h"
#include "platform/Trash.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class DuplicateActionsTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
    }

    static void setModified(const QString& path, qint64 secondsSinceEpoch)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC),
                                     QFileDevice::FileModificationTime));
    }

    // Files of the same bytes, each with its modification second, then a search: the newest is
    // kept, the others are ticked.
    void searchCopies(DuplicatesStore& store, const QList<std::pair<QString, qint64>>& copies)
    {
        const QByteArray same(160'000, 'd');
        for (const auto& [relative, modified] : copies)
            setModified(makeFile(relative, same), modified);
        store.scanDuplicates();
        ASSERT_TRUE(runEventsUntil([&] { return store.dupScanned(); }));
        ASSERT_EQ(store.dupGroups().size(), 1);
    }

    // Three copies, the one in Downloads newest, the other two ticked by the search.
    void searchThreeCopies(DuplicatesStore& store)
    {
        searchCopies(store,
                     {{"Downloads/report.pdf", 1'700'000'900},
                      {"Desktop/report copy.pdf", 1'700'000'500},
                      {"Desktop/report copy 2.pdf", 1'700'000'100}});
        ASSERT_EQ(store.selectedDups(),
                  (QSet<QString> {path("Desktop/report copy.pdf"), path("Desktop/report copy 2.pdf")}));
    }

    static QStringList logSince(qsizetype start) { return ActivityLog::shared().lines().mid(start); }
};

TEST_F(DuplicateActionsTest, TickedCopiesGoWhileTheKeptCopyStays)
{
    DuplicatesStore store;
    searchThreeCopies(store);
    const qsizetype start = ActivityLog::shared().lines().size();
    store.trashSelectedDups();
    ASSERT_TRUE(runEventsUntil([&] { return store.dupGroups().isEmpty(); }));
    EXPECT_EQ(logSince(start),
              (QStringList {QStringLiteral("\u2014 Moving 2 duplicates to Trash \u2014"),
                            "    [trash] ~/Desktop/report copy.pdf", "    [trash] ~/Desktop/report copy 2.pdf"}));
    EXPECT_TRUE(store.selectedDups().isEmpty());
    EXPECT_TRUE(QFile::exists(path("Downloads/report.pdf")));
}

// Every copy ticked, one refusing the move: its group is left with that one file and is no
// longer listed, so its tick goes too. The move's result counts what went and what stayed.
TEST_F(DuplicateActionsTest, AFailedMoveInAGroupThatIsDroppedLeavesNoTick)
{
    DuplicatesStore store;
    searchThreeCopies(store);
    store.toggleDup(path("Downloads/report.pdf"));
    const qint64 eachBytes = store.dupGroups()[0].files[0].bytes;
    Platform::setUntrashableForTesting({path("Desktop/report copy 2.pdf")});
    store.trashSelectedDups();
    EXPECT_TRUE(store.dupTrashing());
    ASSERT_TRUE(runEventsUntil([&] { return store.dupGroups().isEmpty(); }));
    EXPECT_TRUE(QFile::exists(path("Desktop/report copy 2.pdf")));
    EXPECT_TRUE(store.selectedDups().isEmpty());
    EXPECT_EQ(store.selectedDupBytes(), 0);
    EXPECT_FALSE(store.dupTrashing());
    EXPECT_EQ(store.lastDupTrash().moved, 2);
    EXPECT_EQ(store.lastDupTrash().bytes, 2 * eachBytes);
    EXPECT_EQ(store.lastDupTrash().failed, 1);
}

TEST_F(DuplicateActionsTest, NothingMovesWhenTheKeptCopyWentAndACopyWasEdited)
{
    DuplicatesStore store;
    searchThreeCopies(store);
    ASSERT_TRUE(QFile::remove(path("Downloads/report.pdf")));
    QFile edited(path("Desktop/report copy 2.pdf"));
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("a new paragraph");
    edited.close();

    const qsizetype start = ActivityLog::shared().lines().size();
    const QSet<QString> ticked = store.selectedDups();
    store.trashSelectedDups();
    ASSERT_TRUE(runEventsUntil([&] { return logSince(start).size() == 3; }));
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(logSince(start),
              (QStringList {QStringLiteral("\u2014 Moving 2 duplicates to Trash \u2014"),
                            "    [fail] ~/Desktop/report copy.pdf — changed since the scan",
                            "    [fail] ~/Desktop/report copy 2.pdf — changed since the scan"}));
    EXPECT_TRUE(QFile::exists(path("Desktop/report copy.pdf")));
    EXPECT_TRUE(QFile::exists(path("Desktop/report copy 2.pdf")));
    EXPECT_EQ(store.selectedDups(), ticked) << "what stayed stays ticked";
    ASSERT_EQ(store.dupGroups().size(), 1);
    EXPECT_EQ(store.dupGroups()[0].files.size(), 3);
}

// A hostile but ordinary home: a ticked copy with a line feed in its name goes to the Trash,
// while a ticked copy swapped after the search for a link to a file outside the home moves
// nothing of what it points at.
TEST_F(DuplicateActionsTest, OnlyTheListedCopiesMoveNeverWhatALinkPointsAt)
{
    DuplicatesStore store;
    searchCopies(store,
                 {{"Downloads/report.pdf", 1'700'000'900},
                  {"Desktop/report\ncopy.pdf", 1'700'000'500},
                  {"Desktop/report copy 2.pdf", 1'700'000'100}});
    const QByteArray same(160'000, 'd');
    ASSERT_EQ(store.selectedDups(),
              (QSet<QString> {path("Desktop/report\ncopy.pdf"), path("Desktop/report copy 2.pdf")}));

    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString kept = outside.filePath("keep.pdf");
    QFile keep(kept);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write(same);
    keep.close();
    ASSERT_TRUE(QFile::remove(path("Desktop/report copy 2.pdf")));
    ASSERT_TRUE(QFile::link(kept, path("Desktop/report copy 2.pdf")));

    store.trashSelectedDups();
    // The swapped copy is refused, so the group stays with the kept copy and that one.
    ASSERT_TRUE(
        runEventsUntil([&] { return store.dupGroups().size() == 1 && store.dupGroups().first().files.size() == 2; }));
    EXPECT_FALSE(QFile::exists(path("Desktop/report\ncopy.pdf")));
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/report\ncopy.pdf"));
    EXPECT_TRUE(QFileInfo(path("Desktop/report copy 2.pdf")).isSymLink());
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(path("Downloads/report.pdf")));
}

// A ticked copy that is a file bind-mounted over another, as containers bind a file in, found
// so by the search: its move is refused as the mount point it is, the other ticked copy still
// goes, and the mounted file, the file beneath the mount and the kept copy stay.
TEST_F(DuplicateActionsTest, ACopyMountedOverAnotherFileIsRefusedAndBothStay)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QByteArray same(160'000, 'd');
    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString mounted = outside.filePath("keep.pdf");
    {
        QFile keep(mounted);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write(same);
    }
    setModified(mounted, 1'700'000'500);
    const QString bound = makeFile("Desktop/bound.pdf", QByteArray("beneath"));
    {
        PrivateMounts::Mounts mounts;
        if (!mounts.bind(mounted, bound))
            GTEST_SKIP() << "no permission to mount here";
        DuplicatesStore store;
        searchCopies(store, {{"Downloads/report.pdf", 1'700'000'900}, {"Desktop/report copy.pdf", 1'700'000'100}});
        ASSERT_EQ(store.selectedDups(), (QSet<QString> {bound, path("Desktop/report copy.pdf")}));
        const qsizetype start = ActivityLog::shared().lines().size();

        store.trashSelectedDups();
        ASSERT_TRUE(runEventsUntil(
            [&] { return store.dupGroups().size() == 1 && store.dupGroups().first().files.size() == 2; }));
        EXPECT_EQ(logSince(start),
                  (QStringList {QStringLiteral("\u2014 Moving 2 duplicates to Trash \u2014"),
                                QStringLiteral("    [fail] ~/Desktop/bound.pdf \u2014 Device or resource busy"),
                                "    [trash] ~/Desktop/report copy.pdf"}));
        QFile throughMount(bound);
        ASSERT_TRUE(throughMount.open(QIODevice::ReadOnly));
        EXPECT_EQ(throughMount.readAll(), same);
    }
    QFile beneath(bound);
    ASSERT_TRUE(beneath.open(QIODevice::ReadOnly));
    EXPECT_EQ(beneath.readAll(), QByteArray("beneath"));
    EXPECT_EQ(QFileInfo(mounted).size(), same.size());
    EXPECT_TRUE(QFile::exists(path("Downloads/report.pdf")));
    EXPECT_FALSE(QFile::exists(path("Desktop/report copy.pdf")));
}

// Every line a move of duplicates writes, byte for byte: the banner and each ticked copy
// indented in its group's order (moved, refused by the system, edited since the search, a name
// with a line feed); the kept copy is untouched.
TEST_F(DuplicateActionsTest, TheTrashLogShowsEachCopyOnItsOwnIndentedLine)
{
    DuplicatesStore store;
    searchCopies(store,
                 {{"Downloads/report.pdf", 1'700'000'900},
                  {"Desktop/moved.pdf", 1'700'000'800},
                  {"Desktop/locked.pdf", 1'700'000'700},
                  {"Desktop/edited.pdf", 1'700'000'600},
                  {"Desktop/two\nlines.pdf", 1'700'000'500}});
    ASSERT_EQ(store.selectedDups().size(), 4);
    Platform::setUntrashableForTesting({path("Desktop/locked.pdf")});
    QFile edited(path("Desktop/edited.pdf"));
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("a new paragraph");
    edited.close();
    const qsizetype start = ActivityLog::shared().lines().size();

    store.trashSelectedDups();
    // The group keeps the kept copy and the two that stayed once the moves are done.
    ASSERT_TRUE(
        runEventsUntil([&] { return store.dupGroups().size() == 1 && store.dupGroups().first().files.size() == 3; }));
    EXPECT_EQ(
        logSince(start),
        (QStringList {QStringLiteral("\u2014 Moving 4 duplicates to Trash \u2014"), "    [trash] ~/Desktop/moved.pdf",
                      QStringLiteral("    [fail] ~/Desktop/locked.pdf \u2014 Operation not permitted"),
                      QStringLiteral("    [fail] ~/Desktop/edited.pdf \u2014 changed since the scan"),
                      "    [trash] ~/Desktop/two\\nlines.pdf"}));
    EXPECT_TRUE(QFile::exists(path("Downloads/report.pdf")));
}
