#include "engine/clean/Engine.h"
#include "support/ChildProcess.h"
#include "support/FakeHome.h"

#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <sys/mount.h>

// Folders mounted inside the folders a clean deletes in: a bind mount of the user's documents
// (same file system, same device number) and a tmpfs. The mounts live in a private mount
// namespace of a child process, so nothing leaks to the machine and they vanish with it.
class CleaningMounts : public FakeHome {};

TEST_F(CleaningMounts, ABindMountAndATmpfsInsideACleanedFolderStayWithEverythingInThem)
{
    makeFile("Documents/photo.jpg", 20'000);
    makeFile(".cache/codex-runtimes/old/runtime.bin", 20'000);
    makeDir(".cache/codex-runtimes/documents");
    makeDir(".cache/codex-runtimes/scratch");
    makeFile("code/app/build/out.o", 1'000);
    makeDir("code/app/build/mounted");
    const auto encoded = [&](const QString& relative) { return QFile::encodeName(path(relative)); };

    const ChildOutcome outcome = runInChild([&]() -> std::optional<QByteArray> {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::nullopt;
        const QByteArray documents = encoded("Documents");
        if (::mount(documents.constData(), encoded(".cache/codex-runtimes/documents").constData(), nullptr, MS_BIND,
                    nullptr)
                != 0
            || ::mount(documents.constData(), encoded("code/app/build/mounted").constData(), nullptr, MS_BIND, nullptr)
                != 0
            || ::mount("none", encoded(".cache/codex-runtimes/scratch").constData(), "tmpfs", 0, nullptr) != 0)
            return std::nullopt;
        makeFile(".cache/codex-runtimes/scratch/session.bin", 5'000);

        QStringList report;
        report << Engine::removeContents(path(".cache/codex-runtimes")).line();
        report << Engine::remove(path("code/app/build")).line();
        report << Engine::remove(path(".cache/codex-runtimes/documents")).line();
        for (const char* kept :
             {".cache/codex-runtimes/scratch/session.bin", ".cache/codex-runtimes/documents/photo.jpg",
              "code/app/build/mounted/photo.jpg", ".cache/codex-runtimes/old", "code/app/build/out.o"})
            report << QString::fromLatin1(kept) + (QFileInfo::exists(path(kept)) ? " is there" : " is gone");
        return report.join('\n').toUtf8();
    });
    if (outcome.skipped)
        GTEST_SKIP() << "no permission to mount here";
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(
        QString::fromUtf8(outcome.report).split('\n'),
        QStringList({"[done] ~/.cache/codex-runtimes — removed 1 items (2 locked/failed)",
                     "[fail] ~/code/app/build — Device or resource busy",
                     "[fail] ~/.cache/codex-runtimes/documents — Device or resource busy",
                     ".cache/codex-runtimes/scratch/session.bin is there",
                     ".cache/codex-runtimes/documents/photo.jpg is there", "code/app/build/mounted/photo.jpg is there",
                     ".cache/codex-runtimes/old is gone", "code/app/build/out.o is gone"}));
    EXPECT_EQ(QFileInfo(path("Documents/photo.jpg")).size(), 20'000);
}
