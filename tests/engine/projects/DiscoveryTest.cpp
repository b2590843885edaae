/*
 * Checks which folders under the home count as projects, and that the sweep of build folders keeps
 * to the same view. The tests write marker files and folders, run the search with a refresh and
 * compare the whole list, order included. The last list found outlives a call, so a test that
 * changes the tree must ask for a refresh to see it. The last test repeats the search under extra
 * mounts in a child process, which hands its findings back as lines of text.
 */
#include "engine/RawPaths.h"
#include "engine/clean/Engine.h"
#include "engine/projects/ProjectDiscovery.h"
#include "support/ChildProcess.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class Discovery : public FakeHome {
protected:
    QStringList roots(const QStringList& relative) const
    {
        QStringList full;
        for (const QString& r : relative)
            full.append(path(r));
        return full;
    }
};

TEST_F(Discovery, FindsTheOutermostProjectsOnce)
{
    struct Case {
        const char* name;
        QStringList files;
        QStringList folders;
        QStringList expected;
    };
    // The sibling case needs care because "-" sorts before "/": in order come "a", "a-old",
    // "a/sub". A check of a path against its direct neighbour alone would compare "a/sub" with
    // "a-old" and wrongly keep it. Depth is counted with the marker: "1/2/3/package.json" lies
    // four levels below the home, "x/2/3/4/package.json" five.
    const Case cases[] = {
        {"a repository with a marker is one root", {"app/package.json"}, {"app/.git"}, {"app"}},
        {"a marker in the home folder is no root", {"package.json"}, {}, {}},
        {"nested roots reduce to the outer one", {"a/go.mod", "a/b/Cargo.toml", "a/b/c/Podfile"}, {}, {"a"}},
        {"a sibling that sorts between stays",
         {"a/pubspec.yaml", "a-old/build.gradle", "a/sub/settings.gradle"},
         {},
         {"a", "a-old"}},
        {"four levels deep is found, five is not", {"1/2/3/package.json", "x/2/3/4/package.json"}, {}, {"1/2/3"}},
        {"an Xcode project folder marks its parent", {}, {"ios/App.xcodeproj"}, {"ios"}},
        {"pruned and hidden folders are not entered",
         {"Library/p/package.json", ".hidden/p/package.json", "w/node_modules/m/package.json", "w/Pods/q/Podfile"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Markers of the previous case would count as projects in this one, so the home is emptied
        // and made again.
        QDir(home()).removeRecursively();
        QDir().mkpath(home());
        for (const QString& file : c.files)
            makeFile(file, 1);
        for (const QString& folder : c.folders)
            makeDir(folder);
        EXPECT_EQ(Engine::discoverProjectRoots(true), roots(c.expected));
    }
}

TEST_F(Discovery, ANameWithALineFeedIsOneExactRoot)
{
    // Line by line this output would also offer the home folder, "/" and "b" as roots.
    makeFile("a\n/\nb/package.json", 1);
    makeFile("we\nird/go.mod", 1);
    EXPECT_EQ(Engine::discoverProjectRoots(true), roots({"a\n/\nb", "we\nird"}));
}

TEST_F(Discovery, ANameThatIsNotUtf8IsLeftOut)
{
    // The byte 0xff can't occur in UTF-8, so the folder is made from raw bytes and not from a
    // QString path.
    ASSERT_TRUE(makeRawDirs(raw(home()) + "/\xff"));
    ASSERT_TRUE(makeRawFile(raw(home()) + "/\xff/package.json"));
    makeFile("ok/package.json", 1);
    EXPECT_EQ(Engine::discoverProjectRoots(true), roots({"ok"}));
}

TEST_F(Discovery, WithoutRefreshTheLastListIsReusedWithoutSearching)
{
    makeFile("p/package.json", 1);
    const QStringList first = Engine::discoverProjectRoots(true);
    ASSERT_EQ(first, roots({"p"}));

    const QString marker = toolsDir() + "/find.started";
    addTool("find", "touch '" + marker + "'");
    makeFile("q/package.json", 1);
    EXPECT_EQ(Engine::discoverProjectRoots(false), first);
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(Engine::discoverProjectRoots(true).isEmpty()); // the fake find prints nothing
    // The empty result has replaced the earlier list; "p" does not come back.
    EXPECT_TRUE(Engine::discoverProjectRoots(false).isEmpty());
}

TEST_F(Discovery, PersonalFoldersAreNeverProjectsButProjectsInsideThemAre)
{
    makeFile("Downloads/package.json", 1);
    // Were Documents itself a root, it would swallow Documents/app, since nested roots reduce to
    // the outer one.
    makeDir("Documents/.git");
    makeFile("Desktop/go.mod", 1);
    makeFile("Documents/app/package.json", 1);
    makeFile("Downloads/tool/Cargo.toml", 1);
    // Documents kept under another name, as user-dirs.dirs tells.
    makeFile(".config/user-dirs.dirs", QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    makeFile("Dokumente/package.json", 1);
    makeFile("Dokumente/site/package.json", 1);
    // Shares its first letters with Documents but is another folder, so a bare comparison of
    // prefixes would lose it.
    makeFile("Documentsy/package.json", 1);

    EXPECT_EQ(Engine::discoverProjectRoots(true),
              roots({"Documents/app", "Documentsy", "Dokumente/site", "Downloads/tool"}));
}

// Downloads bind-mounted into the code folder is still Downloads: its stray package.json makes
// no project there, and its build folder is neither measured nor deleted by the catalog's sweep.
// A project reached by two paths is listed once; a project on a file system mounted under the
// home folder stays a project. The mounts live in a child's private mount table.
TEST_F(Discovery, AFolderIsKnownByWhatItIsNotByThePathItIsReachedBy)
{
    makeFile("Downloads/package.json", 1);
    const QString plan = makeFile("Downloads/garden/build/plan.pdf", 40'000);
    makeDir("code/dl");
    makeFile("code/app/package.json", 1);
    makeFile("code/app/build/out.o", 3'000);
    // Measured before the child runs, because the sweep there deletes the folder.
    const qint64 buildBytes = Engine::size({path("code/app/build")});
    makeDir("code/same-app");
    makeDir("disk2");
    const auto encoded = [&](const QString& relative) { return QFile::encodeName(path(relative)); };
    const CleanupTask sweep {"project-artifacts",
                             "Project build artifacts",
                             "",
                             "",
                             TaskCategory::devCaches,
                             RiskTier::safe,
                             TaskKind::ProjectSweep {{"build", ".dart_tool"}}};

    const ChildOutcome outcome = runWithMounts(
        {{encoded("code/dl"), encoded("Downloads"), {}},
         {encoded("code/same-app"), encoded("code/app"), {}},
         {encoded("disk2"), {}, "tmpfs"}},
        [&]() -> std::optional<QByteArray> {
            // Written after the mount: a file put into disk2 beforehand would be hidden under the
            // empty tmpfs.
            makeFile("disk2/tool/Cargo.toml", 1);
            QStringList report = Engine::discoverProjectRoots(true);
            // The size has to be taken before the cleaning, which removes what is measured.
            report << QString::number(Engine::scanSize(sweep));
            report << linesOf(Engine::clean(sweep));
            return report.join('\n').toUtf8();
        });
    if (outcome.skipped)
        GTEST_SKIP() << "no private mount table here";
    ASSERT_TRUE(outcome.exited);
    // The build folder counts once in the size and in the cleaned lines, although code/same-app
    // leads to it too.
    const QStringList expected = roots({"code/app", "disk2/tool"})
        + QStringList {QString::number(buildBytes), "[done] ~/code/app/build"};
    EXPECT_EQ(QString::fromUtf8(outcome.report).split('\n'), expected);
    // A bind mount shows the same files, so a deletion through code/dl would be seen here as a
    // size of 0.
    EXPECT_EQ(QFileInfo(plan).size(), 40'000);
}
