#include "engine/clean/ProjectScan.h"
#include "engine/clean/Engine.h"
#include "platform/Deletion.h"
#include "support/FakeHome.h"

#include <QFileInfo>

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
