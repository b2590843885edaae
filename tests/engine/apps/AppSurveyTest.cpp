#include "engine/apps/AppSurvey.h"
#include "../RawPaths.h"
#include "SurveyFixture.h"
#include "engine/apps/AppInfo.h"
#include "engine/apps/History.h"
#include "engine/apps/Removal.h"
#include "engine/clean/Engine.h"
#include "platform/FileStamp.h"
#include "platform/FullDiskAccess.h"

#include <QFileInfo>

using AppScanner::readHistory;
using AppScanner::saveHistory;
using AppScanner::SurveyContext;
using TestBundles::makeBundle;
using TestBundles::makeBundleWithID;
using TestBundles::xmlWithStrings;

namespace {

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

std::string lines(const QStringList& list)
{
    return list.join('\n').toStdString();
}

} // namespace

class AppSurveyTest : public SurveyFixture {
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // Whole seconds, as the history keeps them; far enough ahead that files made now are
        // older than 3 days.
        now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 10 * 86400, Qt::UTC);
    }

    AppSurvey survey(bool fullDiskAccess = true) const
    {
        SurveyContext context(roots, now);
        return AppScanner::survey(fullDiskAccess, context);
    }

    // The files the survey gave the application at `path`.
    static QStringList filesOf(const AppSurvey& result, const QString& path)
    {
        for (const AppSurvey::App& app : result.apps) {
            if (app.app.path == path)
                return app.files;
        }
        ADD_FAILURE() << "not listed: " << path.toStdString();
        return {};
    }

    QDateTime now;
};

// A home with installed, gone, reinstalled, running, binned and downloaded applications: the
// whole result and the history written after it.
TEST_F(AppSurveyTest, AFixtureHomeGivesTheExpectedSurveyAndHistory)
{
    makeBundle(systemApp("Writer.app"),
               xmlWithStrings({{"CFBundleIdentifier", "com.acme.writer"},
                               {"CFBundleName", "Acme Writer"},
                               {"CFBundleShortVersionString", "2.1"}}));
    makeBundleWithID(systemApp("Utilities/Foo.app"), "com.foo.bar");
    makeBundle(systemApp("NoID.app"), xmlWithStrings({{"CFBundleName", "NoID Tool"}}));
    makeBundleWithID(userApp("Foo.app"), "com.foo.bar");
    makeBundleWithID(path("Downloads/Down.app"), "com.down.app");
    makeBundleWithID(path(".local/share/Trash/files/Binned.app"), "com.trash.app");

    for (const char* entry :
         {"Preferences/com.acme.writer.plist", "Caches/com.foo.bar", "LaunchAgents/com.foo.bar.agent.plist",
          "Preferences/com.gone.app.plist", "Caches/com.gone.app.helper", "Caches/com.trash.app",
          "Caches/com.orphan.thing", "Caches/com.apple.Safari", "Caches/com.acme.tool", "Caches/com.vantrell.brimwick",
          "Preferences/com.down.app.plist", "Logs/com.logs.only"})
        makeFile("Library/" + QString::fromLatin1(entry), 10);
    for (const char* folder :
         {"Application Support/Acme/Writer", "Application Support/Acme/Paint", "Application Support/NoID",
          "Containers/com.foo.bar", "Saved Application State/com.orphan.thing.savedState"})
        makeDir("Library/" + QString::fromLatin1(folder));

    saveHistory({{"com.Foo.Bar", "Foo Old", utc("2024-01-01T00:00:00Z")},
                 {"com.gone.app", "Gone", utc("2024-02-02T00:00:00Z")},
                 {"com.acme.paint", "Acme Paint", utc("2024-03-03T00:00:00Z")},
                 {"com.down.app", "Down", utc("2024-04-04T00:00:00Z")},
                 {"com.empty.app", "Empty", utc("2024-05-05T00:00:00Z")},
                 {"com.trash.app", "Binned", utc("2024-06-06T00:00:00Z")}});

    const AppSurvey result = survey();

    QStringList listed;
    for (const AppSurvey::App& app : result.apps)
        listed.append(app.app.path);
    EXPECT_EQ(
        lines(listed),
        lines({systemApp("NoID.app"), systemApp("Utilities/Foo.app"), systemApp("Writer.app"), userApp("Foo.app")}));
    EXPECT_EQ(lines(filesOf(result, systemApp("NoID.app"))), lines({library("Application Support/NoID")}));
    EXPECT_EQ(lines(filesOf(result, systemApp("Utilities/Foo.app"))),
              lines({library("Caches/com.foo.bar"), library("Containers/com.foo.bar"),
                     library("LaunchAgents/com.foo.bar.agent.plist")}));
    EXPECT_EQ(lines(filesOf(result, systemApp("Writer.app"))),
              lines({library("Application Support/Acme/Writer"), library("Preferences/com.acme.writer.plist")}));
    EXPECT_TRUE(filesOf(result, userApp("Foo.app")).isEmpty()); // the copy listed first receives them
    EXPECT_EQ(result.apps.at(2).app.names, QStringList({"Writer", "Acme Writer"}));
    EXPECT_EQ(result.apps.at(2).app.version, "2.1");

    const QList<LeftoverCandidate> leftovers {
        // The gone applications in the order of the file (sorted by name when written), then the orphans.
        {"Acme Paint", "com.acme.paint", {library("Application Support/Acme/Paint")}, utc("2024-03-03T00:00:00Z")},
        {"Binned", "com.trash.app", {library("Caches/com.trash.app")}, utc("2024-06-06T00:00:00Z")},
        {"Gone",
         "com.gone.app",
         {library("Caches/com.gone.app.helper"), library("Preferences/com.gone.app.plist")},
         utc("2024-02-02T00:00:00Z")},
        {"com.orphan.thing",
         "com.orphan.thing",
         {library("Caches/com.orphan.thing"), library("Saved Application State/com.orphan.thing.savedState")},
         std::nullopt},
    };
    EXPECT_EQ(result.leftovers.size(), leftovers.size());
    for (qsizetype at = 0; at < std::min(result.leftovers.size(), leftovers.size()); ++at) {
        EXPECT_EQ(result.leftovers.at(at).name, leftovers.at(at).name);
        EXPECT_EQ(result.leftovers.at(at), leftovers.at(at)) << lines(result.leftovers.at(at).paths);
    }
    EXPECT_EQ(
        lines(result.skipped),
        lines({"com.acme.tool: same vendor as an installed app", "com.apple.Safari: system or developer tool",
               "com.down.app: app found on this computer", "com.vantrell.brimwick: same vendor as an installed app"}));

    // Installed applications take the place of their entries, gone ones keep theirs, the one
    // without an identifier is not recorded.
    const QList<SeenApp> history {
        {"com.acme.paint", "Acme Paint", utc("2024-03-03T00:00:00Z")},
        {"com.trash.app", "Binned", utc("2024-06-06T00:00:00Z")},
        {"com.down.app", "Down", utc("2024-04-04T00:00:00Z")},
        {"com.empty.app", "Empty", utc("2024-05-05T00:00:00Z")},
        {"com.foo.bar", "Foo", now},
        {"com.gone.app", "Gone", utc("2024-02-02T00:00:00Z")},
        {"com.acme.writer", "Writer", now},
    };
    EXPECT_EQ(readHistory(), history);

    // A second survey finds the same.
    EXPECT_EQ(survey(), result);
    EXPECT_EQ(readHistory(), history);
}

TEST_F(AppSurveyTest, WithoutFullDiskAccessTheSandboxFoldersAreNotSearched)
{
    makeBundleWithID(systemApp("Foo.app"), "com.foo.bar");
    makeDir("Library/Containers/com.foo.bar");
    makeDir("Library/Group Containers/group.com.foo.bar");
    makeDir("Library/Containers/com.orphan.sandboxed");
    makeFile("Library/Caches/com.foo.bar", 1);
    EXPECT_EQ(lines(survey(Platform::fullDiskAccessGranted()).apps.at(0).files),
              lines({library("Caches/com.foo.bar"), library("Containers/com.foo.bar"),
                     library("Group Containers/group.com.foo.bar")}));
    Platform::setFullDiskAccessForTesting(false); // reset by the fixture
    const AppSurvey without = survey(Platform::fullDiskAccessGranted());
    EXPECT_EQ(lines(without.apps.at(0).files), lines({library("Caches/com.foo.bar")}));
    EXPECT_TRUE(without.leftovers.isEmpty());
    EXPECT_TRUE(without.skipped.isEmpty());
}

TEST_F(AppSurveyTest, WhetherAnApplicationIsGone)
{
    makeBundleWithID(systemApp("Foo.app"), "com.foo.bar");
    makeBundleWithID(path("Downloads/Fetched.app"), "com.fetched.app");
    makeBundleWithID(path(".local/share/Trash/files/Binned.app"), "com.binned.app");
    const QString runner = makeBundleWithID(path("Elsewhere/Runner.app"), "com.runner.app");
    makeDir("proc/77");
    ASSERT_TRUE(QFile::link(runner + "/Contents/MacOS/runner", path("proc/77/exe")));
    const struct {
        const char* bundleID;
        bool gone;
    } table[] = {
        {"com.Foo.Bar", false}, // installed, in another letter case
        {"com.fetched.app", false}, // a copy in Downloads
        {"com.binned.app", true}, // a copy only in the Trash
        {"com.runner.app", false}, // running
        {"com.nowhere.app", true},  {"", true}, // no installed application lacks an identifier
    };
    QList<SeenApp> history;
    for (const auto& row : table) {
        const QString name = QStringLiteral("App %1").arg(history.size());
        history.append({row.bundleID, name, utc("2024-01-01T00:00:00Z")});
        makeFile("Library/Application Support/" + name, 1); // claimed by name when gone
    }
    saveHistory(history);
    QStringList gone;
    for (const LeftoverCandidate& candidate : survey().leftovers)
        gone.append(candidate.bundleID);
    QStringList expected;
    for (const auto& row : table) {
        if (row.gone)
            expected.append(row.bundleID);
    }
    EXPECT_EQ(lines(gone), lines(expected));

    // An installed application without an identifier: the nameless entry is not gone, and such
    // an application is never recorded.
    makeBundle(systemApp("Plain.app"), xmlWithStrings({}));
    gone.clear();
    for (const LeftoverCandidate& candidate : survey().leftovers)
        gone.append(candidate.bundleID);
    EXPECT_EQ(lines(gone), lines({"com.binned.app", "com.nowhere.app"}));
    for (const SeenApp& seen : readHistory())
        EXPECT_NE(seen.name, "Plain");
}

TEST_F(AppSurveyTest, AGoneApplicationWithNothingLeftStaysInTheHistory)
{
    makeBundleWithID(systemApp("Foo.app"), "com.foo.bar");
    makeBundleWithID(userApp("Foo Copy.app"), "COM.FOO.BAR");
    saveHistory({{"com.nothing.left", "Nothing", utc("2023-01-01T00:00:00Z")}});
    const AppSurvey result = survey();
    EXPECT_TRUE(result.leftovers.isEmpty());
    // The same identifier twice: one entry, named after the copy listed second.
    EXPECT_EQ(readHistory(),
              QList<SeenApp>(
                  {{"COM.FOO.BAR", "Foo Copy", now}, {"com.nothing.left", "Nothing", utc("2023-01-01T00:00:00Z")}}));
}

TEST_F(AppSurveyTest, AnUnreadableHistoryCountsAsEmptyAndIsKeptAside)
{
    makeBundleWithID(systemApp("Foo.app"), "com.foo.bar");
    makeFile("Library/Preferences/com.gone.app.plist", 1);
    const QByteArray damaged = R"([{"bundleID":"com.gone.app","name":"Gone"}])"; // no lastSeen
    const QString file = makeFile(".local/share/Brimwick/apps-seen.json", damaged);
    const AppSurvey result = survey();
    // Not known as gone: left to the orphan rules, which offer it without a date.
    EXPECT_EQ(result.leftovers,
              QList<LeftoverCandidate>(
                  {{"com.gone.app", "com.gone.app", {library("Preferences/com.gone.app.plist")}, std::nullopt}}));
    EXPECT_EQ(readHistory(), QList<SeenApp>({{"com.foo.bar", "Foo", now}}));
    QFile kept(file + ".bad");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    // A place that cannot be written: the result is the same all the same.
    qputenv("BRIMWICK_APPS_SEEN", QFile::encodeName(makeFile("blocker", 1) + "/apps-seen.json"));
    EXPECT_EQ(survey().apps, result.apps);
}

// The gone "Acme" is named like the maker's folder that holds the installed Acme Writer's data:
// taking the folder whole would take the installed application's files.
TEST_F(AppSurveyTest, AGoneApplicationNeverTakesAFolderHoldingAnInstalledOnesFiles)
{
    makeBundle(systemApp("Writer.app"),
               xmlWithStrings({{"CFBundleIdentifier", "com.acme.writer"}, {"CFBundleName", "Acme Writer"}}));
    makeFile("Library/Application Support/Acme/Writer/novel.txt", 100);
    makeFile("Library/Application Support/Acme/readme.txt", 10);
    // The same through a maker word that looks like an identifier: not offered as an orphan.
    makeBundle(systemApp("Suite.app"),
               xmlWithStrings({{"CFBundleIdentifier", "org.other.suite"}, {"CFBundleName", "com.acme.suite Suite"}}));
    makeFile("Library/Caches/com.acme.suite/Suite/cache.db", 100);
    saveHistory({{"com.acme.acme", "Acme", utc("2024-01-01T00:00:00Z")}});

    const AppSurvey result = survey();
    EXPECT_EQ(lines(filesOf(result, systemApp("Writer.app"))), lines({library("Application Support/Acme/Writer")}));
    EXPECT_EQ(lines(filesOf(result, systemApp("Suite.app"))), lines({library("Caches/com.acme.suite/Suite")}));
    EXPECT_TRUE(result.leftovers.isEmpty()) << lines(result.leftovers.value(0).paths);
    EXPECT_TRUE(result.skipped.isEmpty());
}

// A home as people have them: a name with a line feed, a name that is not UTF-8, a maker's
// folder that is a link to Documents. The survey gives exact paths only, nothing reached through
// the link, and removing what it gave leaves everything outside ~/Library in place.
TEST_F(AppSurveyTest, AHostileButOrdinaryHomeGivesExactPathsAndLosesNothingOutside)
{
    makeBundle(systemApp("Writer.app"),
               xmlWithStrings({{"CFBundleIdentifier", "com.acme.writer"}, {"CFBundleName", "Acme Writer"}}));
    makeFile("Library/Caches/com.acme.writer.line\nfeed", 10);
    makeFile("Library/Caches/com.acme.writer", 10);
    ASSERT_TRUE(makeRawFile(raw(library("Caches/")) + "com.acme.writer.caf\xE9"));
    makeFile("Documents/Acme/Writer/novel.txt", 300);
    makeFile("Documents/outside.txt", 3);
    makeDir("Library/Application Support");
    ASSERT_TRUE(QFile::link(path("Documents/Acme"), library("Application Support/Acme")));

    const AppSurvey result = survey();
    const QStringList files = filesOf(result, systemApp("Writer.app"));
    EXPECT_EQ(lines(files), lines({library("Caches/com.acme.writer"), library("Caches/com.acme.writer.line\nfeed")}));

    const RemovalOutcome outcome
        = AppScanner::remove({"Writer",
                              systemApp("Writer.app"),
                              files,
                              1000,
                              AppScanner::scanPaths(QStringList {systemApp("Writer.app")} + files),
                              {},
                              {}},
                             false, roots);
    EXPECT_EQ(outcome.movedCount, 3) << lines(linesOf(outcome.outcomes));
    EXPECT_EQ(QFileInfo(path("Documents/Acme/Writer/novel.txt")).size(), 300);
    EXPECT_EQ(QFileInfo(path("Documents/outside.txt")).size(), 3);
    EXPECT_TRUE(rawExists(raw(library("Caches/")) + "com.acme.writer.caf\xE9"));
    EXPECT_FALSE(QFileInfo::exists(library("Caches/com.acme.writer.line\nfeed")));
}

TEST_F(AppSurveyTest, MeasuringAddsTheBundleAndItsLibraryFiles)
{
    const QString bundle = makeBundleWithID(systemApp("Foo.app"), "com.foo.bar");
    makeFile("root/Applications/Foo.app/Contents/MacOS/foo", 40'000);
    const QString cache = makeFile("Library/Caches/com.foo.bar", 100'000);
    const InstalledApp app = AppScanner::installedApps(roots).value(0);

    const AppInfo alone = AppScanner::measure(app, {});
    EXPECT_EQ(alone.bundleBytes, Engine::size({bundle}));
    EXPECT_GT(alone.bundleBytes, 40'000);
    EXPECT_EQ(alone.libraryBytes, 0);
    EXPECT_EQ(alone.bytes, alone.bundleBytes);

    const QStringList files {cache, library("Caches/missing")};
    const AppInfo info = AppScanner::measure(app, files);
    EXPECT_EQ(info.path, bundle);
    EXPECT_EQ(info.name, "Foo");
    EXPECT_EQ(info.bundleID, "com.foo.bar");
    EXPECT_EQ(info.libraryBytes, Engine::size({cache}));
    EXPECT_EQ(info.bytes, info.bundleBytes + info.libraryBytes);
    EXPECT_EQ(info.libraryPaths, files);
    EXPECT_EQ(info.updated, app.updated);
    // Each path's own record, taken with the total: what a removal counts a path that stayed by.
    EXPECT_EQ(info.scanned.value(cache).bytes, info.libraryBytes);
    EXPECT_EQ(info.scanned.value(cache).stamp, Platform::fileStamp(cache));
    EXPECT_EQ(info.scanned.value(bundle).bytes, info.bundleBytes);
    EXPECT_EQ(info.scanned.value(library("Caches/missing")), ScannedPath());

    EXPECT_FALSE(AppScanner::isRunning(""));
    EXPECT_TRUE(AppScanner::isRunning("com.vantrell.brimwick"));
    EXPECT_FALSE(AppScanner::isRunning("com.foo.bar"));
}
