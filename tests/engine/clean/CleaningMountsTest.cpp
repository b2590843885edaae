/*
 * Checks that deleting and measuring stop at mount points, so that files mounted into a cache or
 * build folder survive and are not counted. Real mounts are needed, so the tests work within
 * private ones: the first runs its whole body again inside them, the others pass a callback to
 * runWithMounts and judge the text it returns. Where mounting isn't possible they skip. Afterwards
 * the mounted documents are looked up at their original path, which shows whether a deletion went
 * through the mount.
 */
#include "engine/clean/Engine.h"
#include "platform/FileStamp.h"
#include "support/ChildProcess.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QFile>
#include <QFileInfo>

// Folders mounted inside the folders a clean deletes in: a bind mount of the user's documents
// (same file system, same device number) and a tmpfs.
class CleaningMounts : public FakeHome {};

TEST_F(CleaningMounts, ABindMountAndATmpfsInsideACleanedFolderStayWithEverythingInThem)
{
    // Outside the private mounts the body ends here and the test is handed over, so the files and
    // mounts below are made only when inside() holds.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    makeFile("Documents/photo.jpg", 20'000);
    makeFile(".cache/codex-runtimes/old/runtime.bin", 20'000);
    makeDir(".cache/codex-runtimes/documents");
    makeDir(".cache/codex-runtimes/scratch");
    makeFile("code/app/build/out.o", 1'000);
    makeDir("code/app/build/mounted");
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Documents"), path(".cache/codex-runtimes/documents"))
        || !mounts.bind(path("Documents"), path("code/app/build/mounted"))
        || !mounts.tmpfs(path(".cache/codex-runtimes/scratch")))
        GTEST_SKIP() << "no permission to mount here";
    // Written after the tmpfs is mounted, so the file lies in the tmpfs; made earlier, it would be
    // hidden beneath the mount.
    makeFile(".cache/codex-runtimes/scratch/session.bin", 5'000);

    QStringList report;
    // The folder has three entries: old goes and counts as 1 removed, the mount points documents
    // and scratch stay and count as 2 failed.
    report << Engine::removeContents(path(".cache/codex-runtimes")).line();
    // Removing a folder is not all or nothing: out.o is gone although the call fails, because the
    // mount point keeps build from being removed.
    report << Engine::remove(path("code/app/build")).line();
    report << Engine::remove(path(".cache/codex-runtimes/documents")).line();
    for (const char* kept : {".cache/codex-runtimes/scratch/session.bin", ".cache/codex-runtimes/documents/photo.jpg",
                             "code/app/build/mounted/photo.jpg", ".cache/codex-runtimes/old", "code/app/build/out.o"})
        report << QString::fromLatin1(kept) + (QFileInfo::exists(path(kept)) ? " is there" : " is gone");
    EXPECT_EQ(
        report,
        QStringList({"[done] ~/.cache/codex-runtimes — removed 1 items (2 locked/failed)",
                     "[fail] ~/code/app/build — Device or resource busy",
                     "[fail] ~/.cache/codex-runtimes/documents — Device or resource busy",
                     ".cache/codex-runtimes/scratch/session.bin is there",
                     ".cache/codex-runtimes/documents/photo.jpg is there", "code/app/build/mounted/photo.jpg is there",
                     ".cache/codex-runtimes/old is gone", "code/app/build/out.o is gone"}));
    // A bind mount shows the same files under a second path, so a deletion through either one
    // would be missing here.
    EXPECT_EQ(QFileInfo(path("Documents/photo.jpg")).size(), 20'000);
}

// What a task shows is what its clean can free: a bind mount of the user's documents (the same
// file system, the same device number) and a tmpfs inside a cache are left out of its size, as
// the clean leaves them, so the size shown before is what the clean frees.
TEST_F(CleaningMounts, SizesLeaveOutEveryMountBelowAPath)
{
    // Larger than the 40,000 bytes of real cache files below, so a size that wrongly includes the
    // photo breaks the upper bound of 200,000.
    const QString photo = makeFile("Documents/photo.jpg", 200'000);
    makeFile(".cache/tool/a.bin", 30'000);
    makeFile(".cache/tool/deep/b.bin", 10'000);
    makeDir(".cache/tool/documents");
    makeDir(".cache/tool/scratch");
    // Taken before mounting, because afterwards these paths lead to the mounted folders and no
    // longer to the directories beneath them.
    const qint64 mountPoints = Platform::fileStamp(path(".cache/tool/documents"))->allocatedBytes
        + Platform::fileStamp(path(".cache/tool/scratch"))->allocatedBytes;
    // Still without mounts, so this includes the two empty directories' own allocation, which the
    // expected size subtracts again.
    const qint64 unmounted = Engine::size({path(".cache/tool")});
    const CleanupTask cache {"tool-cache",          "Tool cache", "", "", TaskCategory::devCaches, RiskTier::safe,
                             TaskKind::DirectoryContents {{path(".cache/tool")}}};
    const auto encoded = [&](const QString& relative) { return QFile::encodeName(path(relative)); };

    const ChildOutcome outcome = runWithMounts(
        {{encoded(".cache/tool/documents"), encoded("Documents"), {}}, {encoded(".cache/tool/scratch"), {}, "tmpfs"}},
        [&]() -> std::optional<QByteArray> {
            makeFile(".cache/tool/scratch/session.bin", 50'000);
            const qint64 size = Engine::size({path(".cache/tool")});
            // The order matters: the size shown is taken before the clean, the size left after it.
            const qint64 shown = Engine::scanSize(cache);
            const QStringList lines = linesOf(Engine::clean(cache));
            const qint64 left = Engine::scanSize(cache);
            return (QStringList {QString::number(size), QString::number(shown), QString::number(left)} + lines)
                .join('\n')
                .toUtf8();
        });
    if (outcome.skipped)
        GTEST_SKIP() << "no private mount table here";
    ASSERT_TRUE(outcome.exited);
    // Three numbers, then the single line of the clean.
    const QStringList report = QString::fromUtf8(outcome.report).split('\n');
    ASSERT_EQ(report.size(), 4) << report.join("\n").toStdString();
    EXPECT_EQ(report[0].toLongLong(), unmounted - mountPoints) << "neither mount counts, nor its mount point";
    // The files a.bin and deep/b.bin make 30,000 + 10,000. The 50,000 bytes in the tmpfs would
    // still fit under the upper bound; the exact comparison above is what rules them out.
    EXPECT_GE(report[1].toLongLong(), 40'000);
    EXPECT_LT(report[1].toLongLong(), 200'000);
    EXPECT_EQ(report[2], "0") << "what was shown was freed";
    // The entries a.bin and deep went, the mount points documents and scratch stayed.
    EXPECT_EQ(report[3], "[done] ~/.cache/tool — removed 2 items (2 locked/failed)");
    EXPECT_EQ(QFileInfo(photo).size(), 200'000);
}

// A cache folder that is itself a mount point (the user's documents bound where a tool's runtimes
// were) is no cache: it measures as nothing and its clean is skipped with all it holds.
TEST_F(CleaningMounts, ACacheFolderThatIsAMountPointIsSkippedWhole)
{
    const QString thesis = makeFile("Documents/thesis.pdf", 60'000);
    makeDir(".cache/codex-runtimes");
    makeFile(".cache/other/x.bin", 20'000);
    // The mount point comes first, so the second folder also shows that a skip doesn't end the
    // task.
    const CleanupTask runtimes {"codex",
                                "Codex runtimes",
                                "",
                                "",
                                TaskCategory::devCaches,
                                RiskTier::safe,
                                TaskKind::DirectoryContents {{path(".cache/codex-runtimes"), path(".cache/other")}}};
    const auto encoded = [&](const QString& relative) { return QFile::encodeName(path(relative)); };

    const ChildOutcome outcome
        = runWithMounts({{encoded(".cache/codex-runtimes"), encoded("Documents"), {}}}, [&]() -> std::optional<QByteArray> {
              QStringList report {QString::number(Engine::scanSize(runtimes))};
              report << linesOf(Engine::clean(runtimes));
              return report.join('\n').toUtf8();
          });
    if (outcome.skipped)
        GTEST_SKIP() << "no private mount table here";
    ASSERT_TRUE(outcome.exited);
    const QStringList report = QString::fromUtf8(outcome.report).split('\n');
    ASSERT_EQ(report.size(), 3) << report.join("\n").toStdString();
    // Only x.bin counts; with the 60,000 bytes of the thesis the size would reach the upper bound.
    EXPECT_GE(report[0].toLongLong(), 20'000);
    EXPECT_LT(report[0].toLongLong(), 60'000) << "the mounted documents are not counted";
    EXPECT_EQ(report[1], "[skip] ~/.cache/codex-runtimes is a mount point");
    EXPECT_EQ(report[2], "[done] ~/.cache/other — removed 1 items");
    EXPECT_EQ(QFileInfo(thesis).size(), 60'000);
}
