#include "engine/clean/Engine.h"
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
