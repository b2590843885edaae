#include "engine/projects/Archive.h"
#include "platform/AtomicFile.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent>

// Zips written into a destination's backup folder, with the clock given, and the probe.
class ArchiveTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        destination = {QStringLiteral("Backups"), makeDir("Backups")};
        backups = destination.path + "/Brimwick Backups";
        project = projectAt("code/demo");
        makeFile("code/demo/package.json", QByteArray("{}"));
        makeFile("code/demo/src/index.js", 2'000);
    }

    ProjectInfo projectAt(const QString& relative)
    {
        makeDir(relative);
        return {path(relative), QFileInfo(path(relative)).fileName(), 0, {}};
    }

    static QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

    // `unzip -Z` of the archive: one line per entry, permissions first.
    static QString listing(const QString& zip)
    {
        QProcess unzip;
        unzip.start("unzip", {"-Z", zip});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    }

    static QStringList names(const QString& zip)
    {
        QProcess unzip;
        unzip.start("unzip", {"-Z1", zip});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QStringList backupEntries() const
    {
        return QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }

    CloudDestination destination;
    QString backups;
    ProjectInfo project;
};

TEST_F(ArchiveTest, ZipsTheFolderItselfUnderItsNameAndTheUtcDay)
{
    const ArchiveResult result = Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_EQ(result.zipPath, backups + "/demo-2024-05-01.zip") << linesOf(result.outcomes).join('\n').toStdString();
    ASSERT_EQ(linesOf(result.outcomes).size(), 1);
    EXPECT_TRUE(
        linesOf(result.outcomes)[0].startsWith(QStringLiteral("[done] archived demo \u2192 ~/Backups/Brimwick Backups/"
                                                              "demo-2024-05-01.zip (")))
        << linesOf(result.outcomes)[0].toStdString();
    const QStringList entries = names(*result.zipPath);
    EXPECT_TRUE(entries.contains("demo/package.json")) << entries.join(' ').toStdString();
    EXPECT_TRUE(entries.contains("demo/src/index.js"));
    for (const QString& entry : entries)
        EXPECT_TRUE(entry.startsWith("demo/")) << entry.toStdString();
    EXPECT_EQ(backupEntries(), QStringList {"demo-2024-05-01.zip"}) << "no temporary folder stays";
}

TEST_F(ArchiveTest, TheDayIsTheUtcDayWhateverTheLocalClockSays)
{
    const struct {
        const char* now;
        const char* day;
    } cases[] = {
        {"2024-05-02T00:30:00+02:00", "2024-05-01"}, // just after local midnight east of UTC
        {"2024-04-30T23:30:00-03:00", "2024-05-01"}, // just before local midnight west of UTC
        {"2024-05-01T23:59:59Z", "2024-05-01"},
    };
    for (const auto& c : cases) {
        const ArchiveResult result = Engine::archiveProject(project, destination, utc(c.now));
        ASSERT_TRUE(result.zipPath) << c.now;
        EXPECT_TRUE(result.zipPath->contains(QStringLiteral("/demo-") + c.day)) << result.zipPath->toStdString();
    }
}

TEST_F(ArchiveTest, LinksAreStoredAsLinksNeverFollowed)
{
    ASSERT_TRUE(QFile::link("/", path("code/demo/root")));
    const ArchiveResult result = Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(result.zipPath) << linesOf(result.outcomes).join('\n').toStdString();
    const QStringList lines = listing(*result.zipPath).split('\n');
    const auto link
        = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.endsWith(" demo/root"); });
    ASSERT_NE(link, lines.end());
    EXPECT_TRUE(link->startsWith('l')) << link->toStdString();
    EXPECT_FALSE(names(*result.zipPath).contains("demo/root/etc/"));
}

TEST_F(ArchiveTest, ANameBeginningWithADashStaysAName)
{
    const ProjectInfo dashed = projectAt("code/-x");
    makeFile("code/-x/go.mod", QByteArray("module x"));
    const ArchiveResult result = Engine::archiveProject(dashed, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_EQ(result.zipPath, backups + "/-x-2024-05-01.zip") << linesOf(result.outcomes).join('\n').toStdString();
    EXPECT_TRUE(names(*result.zipPath).contains("-x/go.mod"));
}

TEST_F(ArchiveTest, ANameAlreadyTakenThatDayGetsTheNextNumberAndTheEarlierArchiveStays)
{
    const QDateTime day = utc("2024-05-01T09:00:00Z");
    const ArchiveResult first = Engine::archiveProject(project, destination, day);
    ASSERT_TRUE(first.zipPath);
    QFile firstZip(*first.zipPath);
    ASSERT_TRUE(firstZip.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstZip.readAll();

    // Another project of the same name, elsewhere, the same day.
    const ProjectInfo other = projectAt("work/demo");
    makeFile("work/demo/Cargo.toml", QByteArray("[package]"));
    const ArchiveResult second = Engine::archiveProject(other, destination, day);
    ASSERT_EQ(second.zipPath, backups + "/demo-2024-05-01-2.zip");
    EXPECT_TRUE(names(*second.zipPath).contains("demo/Cargo.toml"));
    const ArchiveResult third = Engine::archiveProject(project, destination, day);
    ASSERT_EQ(third.zipPath, backups + "/demo-2024-05-01-3.zip");

    QFile again(*first.zipPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), firstBytes);
}

TEST_F(ArchiveTest, TwoArchivesAtOnceNeverShareAName)
{
    const QDateTime day = utc("2024-05-01T09:00:00Z");
    QFuture<ArchiveResult> a = QtConcurrent::run([&] { return Engine::archiveProject(project, destination, day); });
    QFuture<ArchiveResult> b = QtConcurrent::run([&] { return Engine::archiveProject(project, destination, day); });
    const std::optional<QString> first = a.result().zipPath;
    const std::optional<QString> second = b.result().zipPath;
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(backupEntries(), (QStringList {"demo-2024-05-01-2.zip", "demo-2024-05-01.zip"}));
}

// A zip that fails leaves the day's earlier archive as it was and nothing of its own: not its
// partial file, nor its folder, nor what a link planted there points to.
TEST_F(ArchiveTest, AFailedZipLeavesNoTraceAndTheEarlierArchiveIntact)
{
    const QDateTime day = utc("2024-05-01T09:00:00Z");
    const ArchiveResult earlier = Engine::archiveProject(project, destination, day);
    ASSERT_TRUE(earlier.zipPath);
    const QByteArray earlierBytes = [&] {
        QFile f(*earlier.zipPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString outside = makeFile("outside/keep.txt", QByteArray("keep"));

    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        // Writes a partial archive and plants a link to a folder outside before failing.
        {"printf partial > \"$4\"; ln -s \"$OUTSIDE\" \"$(dirname \"$4\")/escape\"\n"
         "echo 'zip warning: name not matched'; echo; echo 'zip error: Nothing to do!'; exit 12",
         "[fail] archive demo: zip error: Nothing to do!"},
        {"exit 3", "[fail] archive demo: zip error 3"},
    };
    qputenv("OUTSIDE", QFile::encodeName(path("outside")));
    for (const auto& c : cases) {
        addTool("zip", QString::fromLatin1(c.script));
        const ArchiveResult failed = Engine::archiveProject(project, destination, day);
        EXPECT_EQ(failed.zipPath, std::nullopt);
        EXPECT_EQ(linesOf(failed.outcomes), QStringList {QString::fromLatin1(c.line)});
        EXPECT_EQ(backupEntries(), QStringList {"demo-2024-05-01.zip"});
    }
    qunsetenv("OUTSIDE");
    QFile again(*earlier.zipPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), earlierBytes);
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(ArchiveTest, AProjectNameWithALineFeedStaysOneLogLine)
{
    const ProjectInfo odd = projectAt("code/two\nlines");
    makeFile("code/two\nlines/go.mod", QByteArray("module x"));
    const ArchiveResult result = Engine::archiveProject(odd, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(result.zipPath) << linesOf(result.outcomes).join('\n').toStdString();
    EXPECT_EQ(*result.zipPath, backups + "/two\nlines-2024-05-01.zip");
    ASSERT_EQ(linesOf(result.outcomes).size(), 1);
    EXPECT_FALSE(linesOf(result.outcomes)[0].contains('\n'));
    EXPECT_TRUE(linesOf(result.outcomes)[0].startsWith("[done] archived two\\nlines "))
        << linesOf(result.outcomes)[0].toStdString();
}

// A destination that is gone (a folder removed, a drive no longer mounted) is never made again:
// only the backup folder is made, and only inside a folder that exists.
TEST_F(ArchiveTest, AMissingDestinationIsNotMadeAgain)
{
    const CloudDestination gone {"Drive", path("media/Drive")};
    const ArchiveResult result = Engine::archiveProject(project, gone, utc("2024-05-01T12:00:00Z"));
    EXPECT_EQ(result.zipPath, std::nullopt);
    ASSERT_EQ(linesOf(result.outcomes).size(), 1);
    EXPECT_EQ(linesOf(result.outcomes)[0], "[fail] archive demo: " + qt_error_string(ENOENT));
    EXPECT_EQ(Engine::probeDestination(gone), qt_error_string(ENOENT));
    EXPECT_FALSE(QFileInfo::exists(path("media")));
}

TEST_F(ArchiveTest, ASuccessfulProbeLeavesTheBackupFolderAndNoProbeFile)
{
    EXPECT_EQ(Engine::probeDestination(destination), std::nullopt);
    EXPECT_TRUE(QFileInfo(backups).isDir());
    EXPECT_TRUE(backupEntries().isEmpty());
    EXPECT_EQ(Engine::probeDestination(destination), std::nullopt) << "an existing backup folder is no failure";
}

TEST_F(ArchiveTest, AProbeThatCannotWriteGivesTheReason)
{
    Platform::setUnwritableForTesting({backups + "/.brimwick-access-probe"});
    EXPECT_EQ(Engine::probeDestination(destination), qt_error_string(EACCES));
    EXPECT_TRUE(backupEntries().isEmpty());

    makeFile("Plain/Brimwick Backups", QByteArray("a file, not a folder"));
    EXPECT_EQ(Engine::probeDestination({"Plain", path("Plain")}), qt_error_string(EEXIST));
}
