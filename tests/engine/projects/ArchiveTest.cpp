#include "engine/projects/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/FolderReader.h"
#include "platform/ReadOnlyFile.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QtConcurrent>

#include <sys/stat.h>
#include <unistd.h>

// Zips written into a destination's backup folder, with the clock given, and the probe.
class ArchiveTest : public FakeHome {
protected:
    // Each entry's name in the zip's central directory, as stored, and whether its
    // general-purpose bit 11 (the name is UTF-8) is set.
    static QMap<QByteArray, bool> utf8Flags(const QString& zip)
    {
        QFile file(zip);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto u16 = [&](qsizetype at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
        QMap<QByteArray, bool> flags;
        for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= bytes.size();
             at = bytes.indexOf("PK\x01\x02", at + 4))
            flags.insert(bytes.mid(at + 46, u16(at + 28)), (u16(at + 8) & 0x800) != 0);
        return flags;
    }

    void SetUp() override
    {
        FakeHome::SetUp();
        destination = {QStringLiteral("Backups"), makeDir("Backups")};
        backups = destination.path + "/Brimwick Backups";
        project = projectAt("code/demo");
        makeFile("code/demo/package.json", QByteArray("{}"));
        makeFile("code/demo/src/index.js", 2'000);
    }

    // The project as the scan measured it.
    ProjectInfo projectAt(const QString& relative)
    {
        makeDir(relative);
        return Engine::scanProject(path(relative));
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
    const ArchiveResult one = a.result();
    const ArchiveResult other = b.result();
    const std::optional<QString> first = one.zipPath;
    const std::optional<QString> second = other.zipPath;
    ASSERT_TRUE(first && second) << "what failed: " << [&] {
        QStringList lines;
        for (const Outcome& outcome : one.outcomes + other.outcomes)
            lines.append(outcome.line());
        return lines.join(QLatin1Char('\n')).toStdString();
    }();
    EXPECT_NE(*first, *second);
    EXPECT_EQ(backupEntries(), (QStringList {"demo-2024-05-01-2.zip", "demo-2024-05-01.zip"}));
}

// An archive that fails leaves the day's earlier archive as it was and nothing of its own: not
// its partial file, nor its folder.
TEST_F(ArchiveTest, AFailedArchiveLeavesNoTraceAndTheEarlierArchiveIntact)
{
    const QDateTime day = utc("2024-05-01T09:00:00Z");
    const ArchiveResult earlier = Engine::archiveProject(project, destination, day);
    ASSERT_TRUE(earlier.zipPath);
    const QByteArray earlierBytes = [&] {
        QFile f(*earlier.zipPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    Platform::setUnreadableForTesting({path("code/demo/src/index.js")});
    const ArchiveResult failed = Engine::archiveProject(project, destination, day);
    Platform::setUnreadableForTesting({});
    EXPECT_EQ(failed.zipPath, std::nullopt);
    EXPECT_EQ(failed.failure, ArchiveResult::Failure::unreadable);
    EXPECT_EQ(linesOf(failed.outcomes), QStringList {"[fail] archive demo: could not read ~/code/demo/src/index.js"});
    EXPECT_EQ(backupEntries(), QStringList {"demo-2024-05-01.zip"});
    QFile again(*earlier.zipPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), earlierBytes);
}

// What cannot be read fails the archive whole, and the line names the first entry in the order
// the archive walks (by name) and how many more there are; files, folders and links alike.
TEST_F(ArchiveTest, WhatCannotBeReadIsNamedFirstAndCounted)
{
    makeFile("code/demo/a/secret.key", 10);
    makeFile("code/demo/b/private/notes.txt", 10);
    makeFile("code/demo/z.txt", 10);
    Platform::setUnreadableForTesting({path("code/demo/z.txt"), path("code/demo/a/secret.key")});
    Platform::setRefusedFoldersForTesting({path("code/demo/b/private")});
    const ArchiveResult result = Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z"));
    Platform::setUnreadableForTesting({});
    Platform::setRefusedFoldersForTesting({});
    EXPECT_EQ(result.zipPath, std::nullopt);
    EXPECT_EQ(result.failure, ArchiveResult::Failure::unreadable);
    EXPECT_EQ(linesOf(result.outcomes),
              QStringList {"[fail] archive demo: could not read ~/code/demo/a/secret.key (and 2 more)"});
    EXPECT_TRUE(backupEntries().isEmpty());
}

// The project folder renamed away and a link put in its place since the scan: the zip would
// hold only the link (or what it leads to). Nothing is written.
TEST_F(ArchiveTest, AProjectNoLongerTheFolderMeasuredIsNotArchived)
{
    makeFile("Documents/thesis.pdf", 100);
    ASSERT_EQ(::rename(path("code/demo").toUtf8().constData(), path("code/demo-old").toUtf8().constData()), 0);
    ASSERT_TRUE(QFile::link(path("Documents"), path("code/demo")));
    const ArchiveResult swapped = Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z"));
    EXPECT_EQ(swapped.zipPath, std::nullopt);
    EXPECT_EQ(swapped.failure, ArchiveResult::Failure::changed);
    EXPECT_EQ(linesOf(swapped.outcomes), QStringList {"[fail] archive demo: changed since the scan"});

    ProjectInfo unmeasured = Engine::scanProject(path("code/demo-old"));
    unmeasured.stamp.reset();
    EXPECT_EQ(linesOf(Engine::archiveProject(unmeasured, destination, utc("2024-05-01T12:00:00Z")).outcomes),
              QStringList {"[fail] archive demo-old: changed since the scan"});
    EXPECT_TRUE(backupEntries().isEmpty());
}

// Names are flagged as UTF-8 (general-purpose bit 11) when they are text, so any unzip shows
// them as they were; a name that is not text keeps its bytes, unflagged. Empty folders stay.
TEST_F(ArchiveTest, NamesAreFlaggedUtf8AndEmptyFoldersStay)
{
    const ProjectInfo cafe = projectAt("code/caf\u00e9");
    makeFile("code/caf\u00e9/na\u00efve \u2603.txt", QByteArray("snow"));
    makeDir("code/caf\u00e9/empty");
    ASSERT_EQ(::mkdir((QFile::encodeName(path("code/caf\u00e9")) + "/raw\xff").constData(), 0755), 0);
    const ArchiveResult result = Engine::archiveProject(cafe, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(result.zipPath) << linesOf(result.outcomes).join('\n').toStdString();

    const QMap<QByteArray, bool> flagged = utf8Flags(*result.zipPath);
    EXPECT_EQ(flagged.value("caf\xc3\xa9/na\xc3\xafve \xe2\x98\x83.txt"), true);
    EXPECT_EQ(flagged.value("caf\xc3\xa9/empty/"), true);
    ASSERT_TRUE(flagged.contains("caf\xc3\xa9/raw\xff/"));
    EXPECT_EQ(flagged.value("caf\xc3\xa9/raw\xff/"), false);

    QProcess zipinfo;
    zipinfo.start("zipinfo", {"-v", *result.zipPath});
    zipinfo.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(zipinfo.readAllStandardOutput()).contains("caf\u00e9/na\u00efve \u2603.txt"));
    ::rmdir((QFile::encodeName(path("code/caf\u00e9")) + "/raw\xff").constData());
}

// A destination inside the project: the backup folder with its archives (and the zip being
// written) is left out, and the archive says the zip lies in the project, where a move of the
// project to the Trash would take it too.
TEST_F(ArchiveTest, ADestinationInsideTheProjectIsLeftOut)
{
    const CloudDestination inside {"demo", path("code/demo")};
    const ArchiveResult first = Engine::archiveProject(project, inside, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(first.zipPath) << linesOf(first.outcomes).join('\n').toStdString();
    EXPECT_TRUE(first.insideProject);
    const ArchiveResult second = Engine::archiveProject(project, inside, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(second.zipPath);
    for (const QString& entry : names(*second.zipPath))
        EXPECT_FALSE(entry.contains("Brimwick Backups")) << entry.toStdString();
    EXPECT_TRUE(names(*second.zipPath).contains("demo/src/index.js"));
    EXPECT_FALSE(Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z")).insideProject)
        << "a destination elsewhere";
}

// The fingerprint taken with the zip tells whether the project is still what the zip holds:
// a file saved one level down as editors save (a new file renamed over the old) is a change;
// reading is not; a folder put where the project was is not the project.
TEST_F(ArchiveTest, TheFingerprintSeesAnEditOneLevelDown)
{
    const ArchiveResult archived = Engine::archiveProject(project, destination, utc("2024-05-01T12:00:00Z"));
    ASSERT_TRUE(archived.fingerprint);
    const auto stillAsZipped = [&](const std::optional<ArchiveFingerprint>& fingerprint) {
        const std::optional<Platform::FileStamp> now = Platform::fileStamp(path("code/demo"));
        return now && Engine::unchangedSinceArchived(path("code/demo"), fingerprint)(*now);
    };
    EXPECT_TRUE(stillAsZipped(archived.fingerprint));
    EXPECT_TRUE(QFile(path("code/demo/src/index.js")).open(QIODevice::ReadOnly));
    EXPECT_TRUE(stillAsZipped(archived.fingerprint)) << "reading changes nothing";
    EXPECT_FALSE(stillAsZipped(std::nullopt)) << "no fingerprint, no move";

    makeFile("code/demo/src/index.js.new", 2'000);
    ASSERT_EQ(::rename(path("code/demo/src/index.js.new").toUtf8().constData(),
                       path("code/demo/src/index.js").toUtf8().constData()),
              0);
    EXPECT_FALSE(stillAsZipped(archived.fingerprint));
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
