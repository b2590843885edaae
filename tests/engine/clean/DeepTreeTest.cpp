#include "engine/clean/Engine.h"
#include "engine/disk/DiskWalker.h"
#include "platform/FolderSearch.h"
#include "support/ChildProcess.h"
#include "support/FakeHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Trees far deeper than the longest path the system accepts, deleted and walked under a low
// limit of open files (set in a child process, so no other test runs with it).
class DeepTrees : public FakeHome {
protected:
    void TearDown() override
    {
        // Left over only when a test failed; removed by a tool that takes any depth.
        QProcess::execute("rm", {"-rf", "--one-file-system", home()});
        FakeHome::TearDown();
    }

    // `depth` folders named `name`, each inside the one before, below `relative`; a one-byte
    // file in `relative` and in every `fileEvery`-th folder. Made through descriptors, since the
    // deepest paths are far too long to name. Returns the number of files made.
    int makeChain(const QString& relative, int depth, const QByteArray& name, int fileEvery) const
    {
        int fd = ::open(QFile::encodeName(makeDir(relative)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int files = 0;
        for (int level = 0; fd >= 0; ++level) {
            if (level % fileEvery == 0) {
                const int file = ::openat(fd, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                EXPECT_EQ(::write(file, "x", 1), 1);
                ::close(file);
                ++files;
            }
            if (level == depth)
                break;
            EXPECT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
            const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        ::close(fd);
        return files;
    }

    // A chain of `depth` folders "a", where every folder also holds a folder "b" with one file:
    // whichever the listing gives first, the walk and the deletion come back up to folders they
    // had to let go of. Returns the number of files.
    int makeComb(const QString& relative, int depth) const
    {
        QString folder = relative;
        for (int level = 0; level < depth; ++level) {
            makeFile(folder + "/b/f", 1);
            folder += "/a";
        }
        makeFile(folder + "/f", 1);
        return depth + 1;
    }

    // Runs `body` in a child whose limit of open files is 256.
    static ChildOutcome withFewDescriptors(const std::function<QStringList()>& body)
    {
        return runInChild([&]() -> std::optional<QByteArray> {
            const rlimit limit {256, 256};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                return std::nullopt;
            return body().join('\n').toUtf8();
        });
    }

    qint64 filesWalked() const
    {
        const DiskIndex index
            = DiskWalker(true, {0, std::vector<DiskWalker::Candidate> {{home(), DiskKind::other, true}}}).measure();
        qint64 files = 0;
        for (const DiskIndex::Stat& kind : index.kinds)
            files += kind.files;
        return files;
    }
};

TEST_F(DeepTrees, AFiveThousandDeepTreeIsWalkedToItsLastFileAndDeletedWhole)
{
    makeFile("code/app/package.json", 10);
    const int files = makeChain("code/app/node_modules", 5'000, "node_modules", 500);
    ASSERT_EQ(files, 11);

    const ChildOutcome outcome = withFewDescriptors([&] {
        return QStringList {QString::number(filesWalked()), Engine::remove(path("code/app/node_modules")).line()};
    });
    if (outcome.skipped)
        GTEST_SKIP() << "the limit of open files cannot be set here";
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(QString::fromUtf8(outcome.report).split('\n'),
              QStringList({QString::number(files + 1), "[done] ~/code/app/node_modules"}));
    EXPECT_FALSE(QFileInfo::exists(path("code/app/node_modules")));
    EXPECT_TRUE(QFileInfo::exists(path("code/app/package.json")));
}

TEST_F(DeepTrees, EmptyingAFolderHoldingADeepTreeTakesItAll)
{
    makeChain(".cache/codex-runtimes/r", 2'500, "d", 500);
    makeFile(".cache/codex-runtimes/loose.bin", 10);
    makeFile(".cache/keep.bin", 10);

    const ChildOutcome outcome = withFewDescriptors(
        [&] { return QStringList {Engine::removeContents(path(".cache/codex-runtimes")).line()}; });
    if (outcome.skipped)
        GTEST_SKIP() << "the limit of open files cannot be set here";
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "[done] ~/.cache/codex-runtimes — removed 2 items");
    EXPECT_TRUE(QFileInfo::exists(path(".cache/keep.bin")));
}

TEST_F(DeepTrees, FoldersLetGoOnTheWayDownAreCountedAndDeletedOnTheWayBack)
{
    const int files = makeComb("Documents/comb", 60);
    EXPECT_EQ(filesWalked(), files);
    makeFile("Documents/keep.txt", 10);
    EXPECT_EQ(Engine::remove(path("Documents/comb")).line(), "[done] ~/Documents/comb");
    EXPECT_FALSE(QFileInfo::exists(path("Documents/comb")));
    EXPECT_TRUE(QFileInfo::exists(path("Documents/keep.txt")));
}

TEST_F(DeepTrees, AFolderSearchLetsFoldersGoOnTheWayDownAndFindsEveryMatchOnTheWayBack)
{
    makeComb("code/app", 60);
    makeChain("code/app/deep", 3'000, "d", 1'000);

    const ChildOutcome outcome = withFewDescriptors([&] {
        QStringList found;
        for (const QByteArray& folder : Platform::findFolders(path("code/app"), [](QByteArrayView name) {
                 return name == "b" ? Platform::FolderVerdict::take : Platform::FolderVerdict::enter;
             }))
            found.append(QFile::decodeName(folder));
        return found;
    });
    if (outcome.skipped)
        GTEST_SKIP() << "the limit of open files cannot be set here";
    ASSERT_TRUE(outcome.exited);
    QStringList expected;
    QString folder = path("code/app");
    for (int level = 0; level < 60; ++level) {
        expected.append(folder + "/b");
        folder += "/a";
    }
    QStringList found = QString::fromUtf8(outcome.report).split('\n');
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}
