/*
 * Checks the words and figures the projects screen derives from ProjectInfo values, with no widget
 * built and no scan run. Each test hands literal projects or an archive prompt to ProjectsDisplay
 * and compares what comes back. The fake home matters because paths are built under it and are
 * expected back shortened to "~".
 */
#include "ui/screens/projects/ProjectsDisplay.h"

#include "engine/common/Format.h"
#include "support/FakeHome.h"

class ProjectsDisplayTest : public FakeHome {};

TEST_F(ProjectsDisplayTest, SubtitleCountsBuildOutputAcrossTheProjects)
{
    const ProjectInfo one {path("code/a"), "a", 3'000, {{path("code/a/build"), 2'000}}};
    const ProjectInfo bare {path("code/b"), "b", 1'000, {}};
    // The figure is the sum of the build folders, not the project's total: the first project has
    // 3'000 bytes in all, yet 2'000 is told. The second has no build folder and adds only to the
    // count.
    const struct {
        QList<ProjectInfo> projects;
        QString subtitle;
    } cases[] = {
        {{}, "Find the dev projects eating your disk, wherever they live"},
        {{one}, Format::bytes(2'000) + " of build output across 1 projects"},
        {{bare}, "0 KB of build output across 1 projects"},
        {{one, bare}, Format::bytes(2'000) + " of build output across 2 projects"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectsDisplay::subtitle(c.projects), c.subtitle);
    // An empty list gives 1 and not 0, so a share worked out against the maximum never divides by
    // zero.
    EXPECT_EQ(ProjectsDisplay::maxBytes({}), 1);
    EXPECT_EQ(ProjectsDisplay::maxBytes({one, bare}), 3'000);
    // 1'000 of 3'000 bytes is one third of the widest project.
    EXPECT_EQ(ProjectsDisplay::share(bare, 3'000), 1.0 / 3.0);
    EXPECT_EQ(ProjectsDisplay::containingFolder(one), "~/code");
}

TEST_F(ProjectsDisplayTest, TheBreakdownNamesTheThreeLargestFolders)
{
    // The total is 0 on purpose: the breakdown and the 15 MB below (5 + 4 + 3 + 2 + 1) can then
    // come only from the folders.
    const ProjectInfo project {path("p"),
                               "p",
                               0,
                               {{path("p/node_modules"), 5'000'000},
                                {path("p/build"), 4'000'000},
                                {path("p/.gradle"), 3'000'000},
                                {path("p/Pods"), 2'000'000},
                                {path("p/.dart_tool"), 1'000'000}}};
    EXPECT_EQ(ProjectsDisplay::breakdown(project),
              QStringLiteral("node_modules 5 MB \u00b7 build 4 MB \u00b7 .gradle 3 MB"));
    EXPECT_EQ(ProjectsDisplay::artifactBytes(project), 15'000'000);
}

TEST_F(ProjectsDisplayTest, TheArchiveQuestionNamesTheZipAndTheSize)
{
    const ProjectsStore::ArchivePrompt prompt {
        {path("code/demo"), "demo", 2'500'000, {}}, "Drive", path("Drive/Brimwick Backups/demo-2024-05-01.zip")};
    EXPECT_EQ(ProjectsDisplay::archiveTitle(prompt), "Archived to Drive");
    EXPECT_EQ(ProjectsDisplay::archiveMessage(prompt),
              "demo was zipped to ~/Drive/Brimwick Backups/demo-2024-05-01.zip.\n\nMove the local project (2.5 MB) "
              "to Trash to free up space? Make sure the zip has finished syncing before emptying the Trash.");
}

// The end of a scan is told with the subtitle, or the empty screen's title when none was found;
// a clean of a project's build output with its row's name and the build output it shows now.
TEST_F(ProjectsDisplayTest, ResultsAreToldInTheScreensWords)
{
    const ProjectInfo built {path("code/a"), "a", 3'000'000, {{path("code/a/build"), 2'000'000}}};
    const ProjectInfo cleaned {path("code/b"), "b", 1'000, {}};
    EXPECT_EQ(ProjectsDisplay::scanFinished({}), "Scan finished: No projects found");
    EXPECT_EQ(ProjectsDisplay::scanFinished({built, cleaned}), "Scan finished: 2 MB of build output across 2 projects");
    EXPECT_EQ(ProjectsDisplay::buildOutputText(built), "2 MB build output");
    EXPECT_EQ(ProjectsDisplay::buildOutputText(cleaned), "No build output");
    // A path that is not in the list gives an empty text, so a project gone since the clean is not
    // named.
    const std::pair<QString, QString> cleans[] = {
        {path("code/a"), "a, 2 MB build output"},
        {path("code/b"), "b, No build output"},
        {path("code/gone"), ""},
    };
    for (const auto& [project, words] : cleans)
        EXPECT_EQ(ProjectsDisplay::cleanedText({built, cleaned}, project), words) << project.toStdString();
}
