#include "engine/clean/Engine.h"
#include "platform/FileStamp.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QFile>
#include <QFileInfo>

// Folders mounted inside the folders a clean deletes in: a bind mount of the user's documents
// (same file system, same device number) and a tmpfs.
class CleaningMounts : public FakeHome {};

TEST_F(CleaningMounts, ABindMountAndATmpfsInsideACleanedFolderStayWithEverythingInThem)
{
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
    makeFile(".cache/codex-runtimes/scratch/session.bin", 5'000);

    QStringList report;
    report << Engine::removeContents(path(".cache/codex-runtimes")).line();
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
    EXPECT_EQ(QFileInfo(path("Documents/photo.jpg")).size(), 20'000);
}

// What a task shows is what its clean can free: a bind mount of the user's documents (the same
// file system, the same device number) and a tmpfs inside a cache are left out of its size, as
// the clean leaves them, so the size shown before is what the clean frees.
TEST_F(CleaningMounts, SizesLeaveOutEveryMountBelowAPath)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QString photo = makeFile("Documents/photo.jpg", 200'000);
    makeFile(".cache/tool/a.bin", 30'000);
    makeFile(".cache/tool/deep/b.bin", 10'000);
    makeDir(".cache/tool/documents");
    makeDir(".cache/tool/scratch");
    const qint64 mountPoints = Platform::fileStamp(path(".cache/tool/documents"))->allocatedBytes
        + Platform::fileStamp(path(".cache/tool/scratch"))->allocatedBytes;
    const qint64 unmounted = Engine::size({path(".cache/tool")});
    const CleanupTask cache {"tool-cache",
                             "Tool cache",
                             "",
                             "",
                             TaskCategory::devCaches,
                             RiskTier::safe,
                             TaskKind::DirectoryContents {{path(".cache/tool")}}};
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Documents"), path(".cache/tool/documents")) || !mounts.tmpfs(path(".cache/tool/scratch")))
        GTEST_SKIP() << "no permission to mount here";
    makeFile(".cache/tool/scratch/session.bin", 50'000);

    EXPECT_EQ(Engine::size({path(".cache/tool")}), unmounted - mountPoints)
        << "neither mount counts, nor its mount point";
    const qint64 shown = Engine::scanSize(cache);
    EXPECT_GE(shown, 40'000);
    EXPECT_LT(shown, 200'000);
    EXPECT_EQ(linesOf(Engine::clean(cache)), QStringList {"[done] ~/.cache/tool — removed 2 items (2 locked/failed)"});
    EXPECT_EQ(Engine::scanSize(cache), 0) << "what was shown was freed";
    EXPECT_EQ(QFileInfo(photo).size(), 200'000);
}

// A cache folder that is itself a mount point (the user's documents bound where a tool's runtimes
// were) is no cache: it measures as nothing and its clean is skipped with all it holds.
TEST_F(CleaningMounts, ACacheFolderThatIsAMountPointIsSkippedWhole)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QString thesis = makeFile("Documents/thesis.pdf", 60'000);
    makeDir(".cache/codex-runtimes");
    makeFile(".cache/other/x.bin", 20'000);
    const CleanupTask runtimes {"codex",
                                "Codex runtimes",
                                "",
                                "",
                                TaskCategory::devCaches,
                                RiskTier::safe,
                                TaskKind::DirectoryContents {{path(".cache/codex-runtimes"), path(".cache/other")}}};
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Documents"), path(".cache/codex-runtimes")))
        GTEST_SKIP() << "no permission to mount here";

    const qint64 shown = Engine::scanSize(runtimes);
    EXPECT_GE(shown, 20'000);
    EXPECT_LT(shown, 60'000) << "the mounted documents are not counted";
    EXPECT_EQ(
        linesOf(Engine::clean(runtimes)),
        QStringList({"[skip] ~/.cache/codex-runtimes is a mount point", "[done] ~/.cache/other — removed 1 items"}));
    EXPECT_EQ(QFileInfo(thesis).size(), 60'000);
}
