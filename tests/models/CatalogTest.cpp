/*
 * Checks which cleanup tasks the catalog offers for a given home, in what order and with what
 * folders and commands. A test first puts tools and folders into the fake home, then calls
 * Catalog::build with the engine's probes and compares the returned tasks. A scripted `which`
 * stands between the probes and the real machine, and its log shows which tools the build asked
 * about. The list describes the home at the moment of the call, so a test that changes the home
 * has to build again. Two tests also hand a task back to the engine to see that its kind is
 * measured or cleaned as meant.
 */
#include "models/Catalog.h"
#include "engine/clean/CatalogProbes.h"
#include "engine/clean/Engine.h"
#include "platform/Home.h"
#include "support/FakeHome.h"

#include <QFile>

class CatalogBuild : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        // `which` answers only for the fake tools and notes each question in order.
        whichLog_ = toolsDir() + "/which.log";
        // The script exits with the status of `test -x`, so a tool counts as found only if an
        // executable of that name is in toolsDir(). The question is logged before the test, so
        // tools that are not found appear in the log too. The log path is filled in here, while
        // "$1" is left for the shell.
        addTool("which", "echo \"$1\" >> '" + whichLog_ + "'; test -x '" + toolsDir() + "/'\"$1\"");
    }

    QStringList askedWhich() const
    {
        QFile file(whichLog_);
        // The script ends each name with a newline, so the empty part after the last one is
        // dropped. A log that cannot be opened reads the same as no question asked.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList {};
    }

    static QStringList ids(const QList<CleanupTask>& tasks)
    {
        QStringList result;
        for (const CleanupTask& task : tasks)
            result.append(task.id);
        return result;
    }

    // Returns a pointer into the caller's list, or null when no task has the id. It holds only as
    // long as that list lives and is not assigned anew.
    static const CleanupTask* find(const QList<CleanupTask>& tasks, const QString& id)
    {
        for (const CleanupTask& task : tasks) {
            if (task.id == id)
                return &task;
        }
        return nullptr;
    }

    // The task's kind, or nothing when the catalog left the task out.
    static std::optional<TaskKindValue> kindOf(const QList<CleanupTask>& tasks, const QString& id)
    {
        const CleanupTask* task = find(tasks, id);
        // The kind is copied out, so unlike the pointer from find() the result does not depend on
        // the list.
        return task ? std::optional(task->kind) : std::nullopt;
    }

private:
    QString whichLog_;
};

TEST_F(CatalogBuild, ABareHomeGetsTheFourTasksThatAlwaysApply)
{
    const QList<CleanupTask> tasks = Catalog::build(Engine::catalogProbes());
    EXPECT_EQ(ids(tasks), QStringList({"project-artifacts", "trash", "electron-caches", "node-modules"}));
    // dart is not asked about because there is no .pub-cache here; in the full home below, which
    // has one, the question comes between brew and docker.
    EXPECT_EQ(askedWhich(), QStringList({"npm", "pnpm", "yarn", "brew", "docker"}));
    EXPECT_EQ(Catalog::home(), home());

    const CleanupTask& trash = tasks[1];
    const QString folder = Platform::trashFolder();
    // Both halves are emptied together: in the desktop Trash layout, "info" holds the records that
    // describe the items in "files".
    EXPECT_EQ(trash.kind, TaskKindValue(TaskKind::DirectoryContents {{folder + "/files", folder + "/info"}}));
    // The detail names the folder it empties as the user sees it, not another system's Trash.
    EXPECT_EQ(trash.detail, "Empty ~/.local/share/Trash");
    EXPECT_EQ(tasks[0].kind, TaskKindValue(TaskKind::ProjectSweep {{".dart_tool", "build", "Pods", ".gradle"}}));
    // Slack and Code are named even though neither has a folder here. In the full home below,
    // their folders bring the separate tasks "slack" and "vscode".
    EXPECT_EQ(tasks[2].kind,
              TaskKindValue(TaskKind::AppCacheSweep {
                  path("Library/Application Support"),
                  {"Cache", "Code Cache", "GPUCache", "CachedData", "Service Worker/CacheStorage"},
                  {"Slack", "Code"}}));
    EXPECT_EQ(tasks[3].kind, TaskKindValue(TaskKind::ProjectSweep {{"node_modules"}}));
    EXPECT_EQ(tasks[3].tier, RiskTier::nuclear);
}

TEST_F(CatalogBuild, AHomeWithEverythingGetsAllTasksInOrder)
{
    // The tools only have to be found, so a body that does nothing is enough.
    for (const char* tool : {"npm", "pnpm", "yarn", "brew", "dart", "docker", "xcrun"})
        addTool(tool, "true");
    // The folders are empty: being there is what brings a task in, not their size. Two NDK
    // versions are needed, as a single one gives no "old-ndks" task.
    for (const char* folder : {".gradle/caches",
                               ".gradle/wrapper/dists",
                               "Library/Developer/Xcode/DerivedData",
                               "Library/Caches/com.apple.dt.Xcode",
                               "Library/Caches/CocoaPods",
                               ".npm/_cacache",
                               "Library/Caches/Yarn",
                               "Library/Caches/Homebrew",
                               "Library/Caches/org.swift.swiftpm",
                               "Library/Caches/Sparkle-updater",
                               "Library/Logs/DiagnosticReports",
                               "Library/Caches/Google/Chrome",
                               "Library/Application Support/Slack/Cache",
                               "Library/Application Support/Code/Cache",
                               "Library/Caches/JetBrains",
                               "Library/Developer/Xcode/iOS DeviceSupport",
                               "Library/Developer/Xcode/Archives",
                               "Library/Developer/CoreSimulator/Devices",
                               ".cache/codex-runtimes",
                               ".pub-cache",
                               "Library/Android/sdk/ndk/25.2",
                               "Library/Android/sdk/ndk/27.0"})
        makeDir(folder);

    const QList<CleanupTask> tasks = Catalog::build(Engine::catalogProbes());
    // The four tasks of the bare home keep their relative order, with the optional ones placed
    // around them.
    EXPECT_EQ(ids(tasks), QStringList({"gradle",
                                       "derived-data",
                                       "xcode-caches",
                                       "cocoapods",
                                       "project-artifacts",
                                       "pkg-managers",
                                       "homebrew",
                                       "swiftpm-cache",
                                       "updater-leftovers",
                                       "trash",
                                       "diagnostics",
                                       "chrome",
                                       "slack",
                                       "vscode",
                                       "jetbrains",
                                       "electron-caches",
                                       "device-support",
                                       "xcode-archives",
                                       "simulators",
                                       "codex-runtimes",
                                       "pub-cache",
                                       "docker",
                                       "old-ndks",
                                       "node-modules"}));
    // xcrun is installed and appears in the simulators' commands, yet the build does not ask about
    // it.
    EXPECT_EQ(askedWhich(), QStringList({"npm", "pnpm", "yarn", "brew", "dart", "docker"}));

    EXPECT_EQ(kindOf(tasks, "gradle"),
              TaskKindValue(TaskKind::DirectoryContents {{path(".gradle/caches"), path(".gradle/wrapper/dists")}}));
    // The first list holds folders and the second the commands to run. pnpm adds a command but no
    // folder.
    EXPECT_EQ(kindOf(tasks, "pkg-managers"),
              TaskKindValue(TaskKind::Commands {
                  {path(".npm/_cacache"), path("Library/Caches/Yarn")},
                  {{"npm", "cache", "clean", "--force"}, {"pnpm", "store", "prune"}, {"yarn", "cache", "clean"}}}));
    EXPECT_EQ(
        kindOf(tasks, "simulators"),
        TaskKindValue(TaskKind::Commands {{path("Library/Developer/CoreSimulator/Devices")},
                                          {{"xcrun", "simctl", "delete", "unavailable"},
                                           {"xcrun", "simctl", "runtime", "delete", "--notUsedSinceDays", "60"}}}));
    // Docker comes in through its tool alone here and has no folder to list.
    EXPECT_EQ(kindOf(tasks, "docker"),
              TaskKindValue(TaskKind::Commands {{}, {{"docker", "system", "prune", "-af", "--volumes"}}}));
    // The kind carries the parent folder, not the versions in it.
    EXPECT_EQ(kindOf(tasks, "old-ndks"), TaskKindValue(TaskKind::AllButNewest {path("Library/Android/sdk/ndk")}));
    const CleanupTask* chrome = find(tasks, "chrome");
    EXPECT_EQ(chrome->name, "Chrome caches");
    EXPECT_EQ(chrome->detail, "Chrome re-downloads what it needs");
    EXPECT_EQ(chrome->icon, "globe");
    EXPECT_EQ(chrome->category, TaskCategory::appCaches);
    EXPECT_EQ(chrome->tier, RiskTier::aggressive);
}

TEST_F(CatalogBuild, ToolsAndFoldersDecideTheOptionalTasks)
{
    // Each task here gets only part of what it could have: Yarn a folder without its tool, npm a
    // tool without its cache folder, docker a container folder without its tool, and .pub-cache no
    // dart.
    addTool("npm", "true");
    makeDir("Library/Caches/Yarn");
    makeDir("Library/Containers/com.docker.docker");
    makeDir(".pub-cache");
    makeDir("Library/Android/sdk/ndk/25.2.9519653");

    QList<CleanupTask> tasks = Catalog::build(Engine::catalogProbes());
    // Folders and commands are collected independently, so Yarn's folder is listed without a yarn
    // command and npm's command without an npm folder.
    EXPECT_EQ(
        kindOf(tasks, "pkg-managers"),
        TaskKindValue(TaskKind::Commands {{path("Library/Caches/Yarn")}, {{"npm", "cache", "clean", "--force"}}}));
    EXPECT_NE(find(tasks, "docker"), nullptr) << "the container folder is enough";
    EXPECT_EQ(find(tasks, "pub-cache"), nullptr) << "no dart on the search path";
    EXPECT_EQ(find(tasks, "old-ndks"), nullptr) << "a single NDK version";
    EXPECT_EQ(find(tasks, "homebrew"), nullptr);

    makeDir("Library/Android/sdk/ndk/27.0.12077973");
    // The file goes into the older version, giving the size comparison below something to measure.
    makeFile("Library/Android/sdk/ndk/25.2.9519653/lib.so", 100'000);
    tasks = Catalog::build(Engine::catalogProbes());
    const CleanupTask* ndks = find(tasks, "old-ndks");
    ASSERT_NE(ndks, nullptr);
    // Of 25.2.9519653 and 27.0.12077973 the second is kept as the newest, so the scanned size must
    // equal that of the first alone.
    EXPECT_EQ(Engine::scanSize(*ndks), Engine::size({path("Library/Android/sdk/ndk/25.2.9519653")}));
}

TEST_F(CatalogBuild, UpdaterLeftoversAreFoundByExactEnding)
{
    // The first two names match, one a folder and one a plain file. The other two must not:
    // "-Updater" differs in case, and the last has the word at its start.
    makeDir("Library/Caches/com.app.ShipIt");
    makeFile("Library/Caches/tool-updater", 10);
    makeDir("Library/Caches/other-Updater");
    makeDir("Library/Caches/updater-not-at-end");
    const QList<CleanupTask> tasks = Catalog::build(Engine::catalogProbes());
    const CleanupTask* leftovers = find(tasks, "updater-leftovers");
    ASSERT_NE(leftovers, nullptr);
    EXPECT_EQ(leftovers->kind,
              TaskKindValue(TaskKind::DirectoryContents {
                  {path("Library/Caches/com.app.ShipIt"), path("Library/Caches/tool-updater")}}));
    // The task empties folders, and tool-updater is a plain file with no contents to empty, so
    // cleaning reports it as skipped. It is the second path of the task, hence the last line.
    EXPECT_EQ(linesOf(Engine::clean(*leftovers)).last(), "[skip] ~/Library/Caches/tool-updater (nothing to remove)");
}

TEST_F(CatalogBuild, AFolderThatIsALinkCountsAsAbsent)
{
    makeDir("elsewhere/caches");
    makeDir("Documents");
    // A real folder beside the linked one keeps the gradle task in the catalog, which shows that
    // only the link is dropped and not the whole task.
    makeDir(".gradle/daemon");
    ASSERT_TRUE(QFile::link(path("elsewhere/caches"), path(".gradle/caches")));
    makeDir("Library/Caches");
    // If links were followed, cleaning these caches would reach into Documents. This link is the
    // only JetBrains folder, so that task must vanish altogether.
    ASSERT_TRUE(QFile::link(path("Documents"), path("Library/Caches/JetBrains")));
    // This name has the right ending, so only its being a link can keep it out; real-updater next
    // to it must still be found.
    ASSERT_TRUE(QFile::link(path("Documents"), path("Library/Caches/evil-updater")));
    makeFile("Library/Caches/real-updater", 10);

    const QList<CleanupTask> tasks = Catalog::build(Engine::catalogProbes());
    EXPECT_EQ(find(tasks, "gradle")->kind, TaskKindValue(TaskKind::DirectoryContents {{path(".gradle/daemon")}}));
    EXPECT_EQ(find(tasks, "jetbrains"), nullptr);
    EXPECT_EQ(find(tasks, "updater-leftovers")->kind,
              TaskKindValue(TaskKind::DirectoryContents {{path("Library/Caches/real-updater")}}));
}
