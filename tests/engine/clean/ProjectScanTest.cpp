#include "engine/clean/ProjectScan.h"
#include "engine/clean/Engine.h"
#include "platform/Deletion.h"
#include "platform/FileStamp.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

class ProjectScan : public FakeHome {
protected:
    void TearDown() override
    {
        Platform::setUnremovableForTesting({});
        FakeHome::TearDown();
    }
};

TEST_F(ProjectScan, ListsBuildOutputLargestFirstWithoutNestedFolders)
{
    makeFile("app/package.json", 10);
    makeFile("app/build/out.bin", 500'000);
    makeFile("app/node_modules/big.bin", 3'000'000);
    makeFile("app/node_modules/dep/node_modules/x.bin", 10'000);
    makeFile("app/src/main.js", 20'000);

    const ProjectInfo project = Engine::scanProject(path("app"));
    EXPECT_EQ(project.path, path("app"));
    EXPECT_EQ(project.name, "app");
    ASSERT_EQ(project.artifacts.size(), 2);
    EXPECT_EQ(project.artifacts[0].path, path("app/node_modules"));
    EXPECT_EQ(project.artifacts[0].bytes, Engine::size({path("app/node_modules")}));
    EXPECT_EQ(project.artifacts[1].path, path("app/build"));
    EXPECT_GT(project.artifacts[0].bytes, project.artifacts[1].bytes);
    EXPECT_EQ(project.totalBytes, Engine::size({path("app")}));
    EXPECT_GT(project.totalBytes, project.artifacts[0].bytes + project.artifacts[1].bytes);

    const ProjectInfo missing = Engine::scanProject(path("gone"));
    EXPECT_EQ(missing.name, "gone");
    EXPECT_EQ(missing.totalBytes, 0);
    EXPECT_TRUE(missing.artifacts.isEmpty());
}

TEST_F(ProjectScan, CleaningDeletesTheMeasuredFoldersOnly)
{
    makeFile("app/package.json", 10);
    makeFile("app/build/out.bin", 10);
    makeFile("app/.dart_tool/held", 10);
    makeFile("app/src/main.js", 10);
    const ProjectInfo project = Engine::scanProject(path("app"));
    makeFile("app/Pods/new", 10); // appeared after measuring: not touched
    Platform::setUnremovableForTesting({path("app/.dart_tool/held")});

    QStringList lines = linesOf(Engine::cleanProjectArtifacts(project));
    lines.sort();
    EXPECT_EQ(lines, QStringList({"[done] ~/app/build", "[fail] ~/app/.dart_tool — Operation not permitted"}));
    EXPECT_FALSE(QFileInfo::exists(path("app/build")));
    EXPECT_TRUE(QFileInfo::exists(path("app/src/main.js")));
    EXPECT_TRUE(QFileInfo::exists(path("app/Pods/new")));
}

// The build output is searched without starting `find`; what it lists must be what `find` lists:
// folders only, never through a link, nothing inside a match, every depth, any name the
// system can spell exactly.
TEST_F(ProjectScan, FindsTheBuildOutputFindFinds)
{
    makeFile("app/package.json", 10);
    makeFile("app/node_modules/dep/node_modules/x.bin", 10);
    makeFile("app/node_modules/dep/build/y.bin", 10);
    makeFile("app/packages/web/.dart_tool/z", 10);
    makeFile("app/packages/web/src/build/deep/Pods/w", 10);
    makeFile("app/ios/Pods/p", 10);
    makeFile("app/android/.gradle/g", 10);
    makeFile("app/line\nfeed/build/o", 10);
    makeFile("app/src/build", 10); // a file, not a folder
    makeDir("app/.hidden/build");
    makeDir("outside/build");
    ASSERT_EQ(::symlink(path("outside").toUtf8().constData(), path("app/linked").toUtf8().constData()), 0);
    makeDir("app/lib");
    ASSERT_EQ(::symlink(path("outside/build").toUtf8().constData(), path("app/lib/build").toUtf8().constData()), 0);
    // A folder whose name is not valid UTF-8 is searched, but nothing below it has an exact path.
    const QByteArray invalid = QFile::encodeName(path("app")) + "/bad\xff";
    ASSERT_EQ(::mkdir(invalid.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((invalid + "/build").constData(), 0755), 0);

    QStringList listed;
    for (const ProjectInfo::Artifact& artifact : Engine::scanProject(path("app")).artifacts)
        listed.append(artifact.path);
    QStringList found = Engine::findDirectories(path("app"), Engine::projectArtifactNames);
    listed.sort();
    found.sort();
    EXPECT_EQ(listed, found);
    EXPECT_EQ(listed,
              QStringList({path("app/.hidden/build"), path("app/android/.gradle"), path("app/ios/Pods"),
                           path("app/line\nfeed/build"), path("app/node_modules"), path("app/packages/web/.dart_tool"),
                           path("app/packages/web/src/build")}));
}

// What is mounted inside a project is no build output of it, whatever its name: neither a bind
// mount of the user's documents (same device number) named "build", nor a tmpfs at ".gradle",
// nor a "build" folder on the far side of a mount.
TEST_F(ProjectScan, BuildOutputIsNotLookedForOnAnotherMount)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    makeFile("Documents/build/photo.jpg", 10);
    makeFile("app/package.json", 10);
    makeFile("app/node_modules/x.js", 10);
    makeDir("app/build");
    makeDir("app/.gradle");
    makeDir("app/shared");
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Documents/build"), path("app/build")) || !mounts.bind(path("Documents"), path("app/shared"))
        || !mounts.tmpfs(path("app/.gradle")))
        GTEST_SKIP() << "no permission to mount here";
    QStringList found;
    for (const ProjectInfo::Artifact& artifact : Engine::scanProject(path("app")).artifacts)
        found << artifact.path;
    EXPECT_EQ(found, QStringList {path("app/node_modules")});
}

// One walk sizes the project and its build output: each file counts once, for the build-output
// folder that holds a name of it if any (the first met when two do), and the project's total is
// what Engine::size gives for it alone.
TEST_F(ProjectScan, EachFileCountsOnceAndBuildOutputFirst)
{
    makeFile("app/package.json", 10);
    makeFile("app/src/shared.bin", 80'000);
    makeFile("app/a-first/build/own.bin", 20'000);
    makeDir("app/node_modules");
    makeFile("app/z-last/build/own.bin", 30'000);
    // One file with a name in the sources and one in the build output; one with names in two
    // build-output folders.
    ASSERT_TRUE(hardLink("app/src/shared.bin", "app/z-last/build/shared.bin"));
    ASSERT_TRUE(hardLink("app/a-first/build/own.bin", "app/node_modules/twin.bin"));

    const ProjectInfo project = Engine::scanProject(path("app"));
    EXPECT_EQ(project.totalBytes, Engine::size({path("app")}));
    QHash<QString, qint64> bytes;
    for (const ProjectInfo::Artifact& artifact : project.artifacts)
        bytes.insert(artifact.path, artifact.bytes);
    ASSERT_EQ(bytes.size(), 3);
    const qint64 folder = Platform::fileStamp(path("app/node_modules"))->allocatedBytes;
    EXPECT_EQ(bytes.value(path("app/z-last/build")), Engine::size({path("app/z-last/build")}))
        << "the file shared with the sources counts for the build output";
    const qint64 first = bytes.value(path("app/a-first/build"));
    const qint64 second = bytes.value(path("app/node_modules"));
    EXPECT_TRUE((first == Engine::size({path("app/a-first/build")}) && second == folder)
                || (second == Engine::size({path("app/node_modules")}) && first == folder))
        << "the file in two build-output folders counts for one of them only: " << first << " " << second;
    qint64 artifacts = 0;
    for (const qint64 b : bytes)
        artifacts += b;
    EXPECT_EQ(project.totalBytes - artifacts,
              Engine::size({path("app")}) - Engine::size({path("app/a-first/build"), path("app/node_modules"),
                                                          path("app/z-last/build")}));
}

// The project folder renamed away and a link to the user's thesis put in its place after the
// scan: nothing is deleted through the link, nor from the project where it went. A build folder
// deleted and made again stays until the project is measured again; then it goes.
TEST_F(ProjectScan, OnlyTheBuildOutputMeasuredIsDeleted)
{
    makeFile("code/app\nx/package.json", 10);
    makeFile("code/app\nx/build/out.o", 1'000);
    const QString thesis = makeFile("Documents/thesis/build/thesis.pdf", 5'000);
    const ProjectInfo scanned = Engine::scanProject(path("code/app\nx"));
    ASSERT_EQ(scanned.artifacts.size(), 1);

    ASSERT_EQ(::rename(path("code/app\nx").toUtf8().constData(), path("code/moved").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(path("Documents/thesis").toUtf8().constData(), path("code/app\nx").toUtf8().constData()), 0);
    EXPECT_EQ(linesOf(Engine::cleanProjectArtifacts(scanned)),
              QStringList {"[fail] ~/code/app\\nx/build \u2014 changed since the scan"});
    EXPECT_EQ(QFileInfo(thesis).size(), 5'000);
    EXPECT_TRUE(QFileInfo::exists(path("code/moved/build/out.o")));

    ASSERT_EQ(::unlink(path("code/app\nx").toUtf8().constData()), 0);
    ASSERT_EQ(::rename(path("code/moved").toUtf8().constData(), path("code/app\nx").toUtf8().constData()), 0);
    // Made beside the old one before it goes, as build tools do, so it cannot reuse its inode.
    makeFile("code/app\nx/build.new/rebuilt.o", 2'000);
    QDir(path("code/app\nx/build")).removeRecursively();
    ASSERT_EQ(::rename(path("code/app\nx/build.new").toUtf8().constData(), path("code/app\nx/build").toUtf8().constData()), 0);
    EXPECT_EQ(linesOf(Engine::cleanProjectArtifacts(scanned)),
              QStringList {"[fail] ~/code/app\\nx/build \u2014 changed since the scan"});
    EXPECT_TRUE(QFileInfo::exists(path("code/app\nx/build/rebuilt.o")));

    const ProjectInfo again = Engine::scanProject(path("code/app\nx"));
    EXPECT_EQ(linesOf(Engine::cleanProjectArtifacts(again)), QStringList {"[done] ~/code/app\\nx/build"});
    EXPECT_FALSE(QFileInfo::exists(path("code/app\nx/build")));
    EXPECT_EQ(QFileInfo(thesis).size(), 5'000);
}
