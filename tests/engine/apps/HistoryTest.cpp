/*
 * Checks how the list of seen applications is written to disk as JSON and read back, and what
 * happens to whatever already lies at that place. Most tests put something at the history path,
 * call readHistory and then saveHistory, and judge the outcome by the returned list and the bytes
 * or file types left on disk. Two tests call the HistoryFormat encoder and decoder directly,
 * without a file. The path comes from the fixture's home folder unless an environment variable
 * moves it, so the tests share state through the file system and the environment, and the order of
 * steps within each one matters.
 */
#include "engine/apps/History.h"
#include "engine/apps/HistoryFormat.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <sys/stat.h>

using AppScanner::historyURL;
using AppScanner::readHistory;
using AppScanner::saveHistory;

namespace {

// The text must carry its own "Z" to come out as UTC. The format with milliseconds also takes
// whole seconds, so both kinds of date in these tests go through here.
QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// A file that cannot be opened gives the same empty array as an empty file, which is why tests for
// absence ask QFileInfo::exists instead.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This list and installedText below are one pair: the second is the exact encoding of the first,
// so a change to either needs the same change in the other.
const QList<SeenApp> installed {{"com.acme.new", "New", utc("2025-04-01T08:00:00Z")}};
const QByteArray installedText
    = "[\n  {\n    \"bundleID\" : \"com.acme.new\",\n    \"lastSeen\" : \"2025-04-01T08:00:00Z\",\n"
      "    \"name\" : \"New\"\n  }\n]";

} // namespace

class HistoryTest : public FakeHome {
protected:
    QString defaultPath() const { return path(".local/share/Brimwick/apps-seen.json"); }
    void write(const QByteArray& text) const { makeFile(".local/share/Brimwick/apps-seen.json", text); }
};

TEST_F(HistoryTest, WritesTheGoldenLayoutAndReadsItBack)
{
    // The input is deliberately out of order. Sorting by lower-cased name gives alpha, Beta, beta,
    // Gamma, Tab, so apps.at(2) is read back first.
    const QList<SeenApp> apps {
        {"com.acme.gamma", "Gamma", utc("2025-03-01T09:30:00.750Z")}, // written in whole seconds
        {"com.acme.beta", "Beta", QDateTime(QDate(2025, 3, 1), QTime(10, 0), QTimeZone(3600))},
        {"com.acme/alpha", "alpha", utc("2024-12-31T23:59:59Z")},
        {"org.other.beta", "beta", utc("2025-01-02T03:04:05Z")}, // equal to "Beta" lower-cased: stays after it
        {"com.acme.tab", "Tab\t\"Q\" é 😀\u0001", utc("2025-01-01T00:00:00Z")},
    };
    saveHistory(apps);
    EXPECT_EQ(historyURL(), defaultPath());
    // The exact bytes matter: keys in alphabetical order, a space on both sides of the colon, "/"
    // written as "\/", control characters escaped, but é and the emoji left as raw UTF-8. Beta's
    // 10:00 at an offset of 3600 seconds becomes 09:00Z, and Gamma loses its 750 ms.
    const QByteArray golden = "[\n"
                              "  {\n"
                              "    \"bundleID\" : \"com.acme\\/alpha\",\n"
                              "    \"lastSeen\" : \"2024-12-31T23:59:59Z\",\n"
                              "    \"name\" : \"alpha\"\n"
                              "  },\n"
                              "  {\n"
                              "    \"bundleID\" : \"com.acme.beta\",\n"
                              "    \"lastSeen\" : \"2025-03-01T09:00:00Z\",\n"
                              "    \"name\" : \"Beta\"\n"
                              "  },\n"
                              "  {\n"
                              "    \"bundleID\" : \"org.other.beta\",\n"
                              "    \"lastSeen\" : \"2025-01-02T03:04:05Z\",\n"
                              "    \"name\" : \"beta\"\n"
                              "  },\n"
                              "  {\n"
                              "    \"bundleID\" : \"com.acme.gamma\",\n"
                              "    \"lastSeen\" : \"2025-03-01T09:30:00Z\",\n"
                              "    \"name\" : \"Gamma\"\n"
                              "  },\n"
                              "  {\n"
                              "    \"bundleID\" : \"com.acme.tab\",\n"
                              "    \"lastSeen\" : \"2025-01-01T00:00:00Z\",\n"
                              "    \"name\" : \"Tab\\t\\\"Q\\\" \xC3\xA9 \xF0\x9F\x98\x80\\u0001\"\n"
                              "  }\n"
                              "]";
    EXPECT_EQ(contents(defaultPath()).toStdString(), golden.toStdString());

    const QList<SeenApp> read = readHistory();
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read.at(0), apps.at(2));
    EXPECT_EQ(read.at(1).lastSeen, utc("2025-03-01T09:00:00Z"));
    EXPECT_EQ(read.at(3).lastSeen, utc("2025-03-01T09:30:00Z"));
    EXPECT_EQ(read.at(4), apps.at(4));
    // What was written reads back unchanged.
    saveHistory(read);
    EXPECT_EQ(contents(defaultPath()), golden);

    // An empty list still replaces the file, and its layout keeps a blank line between the
    // brackets.
    saveHistory({});
    EXPECT_EQ(contents(defaultPath()), "[\n\n]");
    EXPECT_TRUE(readHistory().isEmpty());
}

TEST_F(HistoryTest, NamesSortByCodePointNotByUtf16Unit)
{
    // The emoji is U+1F600, stored in UTF-16 as D83D DE00. Compared by unit, D83D would put it
    // before U+FFFD; by code point it comes after, so the order is c, b, a.
    const QList<SeenApp> apps {{"a", "😀", utc("2025-01-01T00:00:00Z")},
                               {"b", "\uFFFD", utc("2025-01-01T00:00:00Z")},
                               {"c", "Z", utc("2025-01-01T00:00:00Z")}};
    const auto read = AppScanner::HistoryFormat::decode(AppScanner::HistoryFormat::encode(apps));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ(read->at(0).bundleID, "c");
    EXPECT_EQ(read->at(1).bundleID, "b");
    EXPECT_EQ(read->at(2).bundleID, "a");
}

TEST_F(HistoryTest, ReadsStrictlyButToleratesExtraKeysAndOffsets)
{
    // %1 takes the date and %2 any further members, which have to bring their own leading comma.
    const char* const entry = R"({"bundleID": "com.acme.a", "name": "A", "lastSeen": "%1"%2})";
    const auto file = [&](const char* date, const char* extra = "") {
        return ("[" + QString::fromLatin1(entry).arg(QLatin1String(date), QLatin1String(extra)) + "]").toUtf8();
    };
    write(file("2025-03-01T09:30:00Z", R"(, "icon": [1, 2])"));
    ASSERT_EQ(readHistory().size(), 1);
    EXPECT_EQ(readHistory().first(), SeenApp({"com.acme.a", "A", utc("2025-03-01T09:30:00Z")}));
    // 11:30 at +02:00 is the same instant as 09:30Z.
    write(file("2025-03-01T11:30:00+02:00"));
    ASSERT_EQ(readHistory().size(), 1);
    EXPECT_EQ(readHistory().first().lastSeen, utc("2025-03-01T09:30:00Z"));
    write("[]");
    EXPECT_TRUE(readHistory().isEmpty());
}

// A file that does not decode whole reads as empty, and is kept byte for byte beside the new one.
TEST_F(HistoryTest, ADamagedFileReadsEmptyAndIsKeptAsBad)
{
    // Rows such as "not an object" hold one valid entry beside the damage: a single bad element
    // empties the whole result instead of being skipped.
    const struct {
        const char* name;
        QByteArray text;
    } table[] = {
        {"missing key", R"([{"bundleID": "com.acme.a", "name": "A"}])"},
        {"null", R"([{"bundleID": "com.acme.a", "name": null, "lastSeen": "2025-03-01T09:30:00Z"}])"},
        {"a number", R"([{"bundleID": 42, "name": "A", "lastSeen": "2025-03-01T09:30:00Z"}])"},
        {"fractional seconds", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-03-01T09:30:00.5Z"}])"},
        {"no zone", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-03-01T09:30:00"}])"},
        {"no such day", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-02-30T09:30:00Z"}])"},
        {"seconds since 1970", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": 1740821400}])"},
        {"not an object", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-03-01T09:30:00Z"}, "B"])"},
        {"an object at the top", R"({"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-03-01T09:30:00Z"})"},
        {"not JSON", "apps:\n  - com.acme.a\n"},
        {"cut short", R"([{"bundleID": "com.acme.a", "name": "A", "lastSeen": "2025-03-01T09:30:00Z"})"},
        {"invalid UTF-8",
         "[{\"bundleID\": \"com.acme.a\", \"name\": \"A\xFF\", \"lastSeen\": \"2025-03-01T09:30:00Z\"}]"},
        {"empty", ""},
    };
    for (const auto& row : table) {
        write(row.text);
        EXPECT_TRUE(readHistory().isEmpty()) << row.name;
        // Saving is the step that sets the damaged file aside; the new list then takes the normal
        // path.
        saveHistory(installed);
        EXPECT_EQ(contents(defaultPath()), installedText) << row.name;
        EXPECT_EQ(contents(defaultPath() + ".bad"), row.text) << row.name;
        // Without this, the next row would find ".bad" taken and its text would be kept under a
        // numbered name.
        QFile::remove(defaultPath() + ".bad");
    }
}

TEST_F(HistoryTest, AKeptFileNeverReplacesAnEarlierOne)
{
    // With ".bad" and ".bad.2" both taken, the damaged text goes to the first free name, ".bad.3".
    write("first damage");
    makeFile(".local/share/Brimwick/apps-seen.json.bad", QByteArray("older"));
    makeFile(".local/share/Brimwick/apps-seen.json.bad.2", QByteArray("oldest"));
    saveHistory(installed);
    EXPECT_EQ(contents(defaultPath()), installedText);
    EXPECT_EQ(contents(defaultPath() + ".bad"), "older");
    EXPECT_EQ(contents(defaultPath() + ".bad.2"), "oldest");
    EXPECT_EQ(contents(defaultPath() + ".bad.3"), "first damage");

    // A readable file is simply replaced.
    saveHistory({});
    EXPECT_EQ(contents(defaultPath()), "[\n\n]");
    EXPECT_FALSE(QFileInfo::exists(defaultPath() + ".bad.4"));
}

TEST_F(HistoryTest, SomethingElseAtThePlaceIsNeverRenamedNorWrittenOver)
{
    // The file inside makes a replaced or emptied folder show up, not just a renamed one.
    const QString folder = makeDir(".local/share/Brimwick/apps-seen.json");
    makeFile(".local/share/Brimwick/apps-seen.json/inside", 3);
    EXPECT_TRUE(readHistory().isEmpty());
    saveHistory(installed);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder + "/inside").size(), 3);
    EXPECT_FALSE(QFileInfo::exists(defaultPath() + ".bad"));
    // The path must be free again before a link can be made there.
    QDir(folder).removeRecursively();

    // A link to a damaged file, and a link that leads nowhere.
    const QString damaged = makeFile("elsewhere/damaged.json", QByteArray("not JSON"));
    ASSERT_TRUE(QFile::link(damaged, defaultPath()));
    EXPECT_TRUE(readHistory().isEmpty());
    saveHistory(installed);
    EXPECT_TRUE(QFileInfo(defaultPath()).isSymLink());
    EXPECT_EQ(contents(damaged), "not JSON");
    // Removing the target turns the same link into one that leads nowhere. The save must then
    // neither replace the link nor create the target through it.
    QFile::remove(damaged);
    saveHistory(installed);
    EXPECT_TRUE(QFileInfo(defaultPath()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(damaged));
    // This removes the link itself, making room for the FIFO.
    QFile::remove(defaultPath());

    // A FIFO neither hangs the read nor is replaced.
    ASSERT_EQ(mkfifo(QFile::encodeName(defaultPath()).constData(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so getting past this line
    // is itself part of the check.
    EXPECT_TRUE(readHistory().isEmpty());
    saveHistory(installed);
    struct stat status;
    // lstat looks at the entry itself without opening it or following a link.
    ASSERT_EQ(lstat(QFile::encodeName(defaultPath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(HistoryTest, TheVariableMovesTheFile)
{
    // An empty value counts as not set.
    qputenv("BRIMWICK_APPS_SEEN", "");
    EXPECT_EQ(historyURL(), defaultPath());

    // None of these parent folders exist yet; saving has to create them.
    qputenv("BRIMWICK_APPS_SEEN", QFile::encodeName(path("not/yet/made/seen.json")));
    saveHistory(installed);
    EXPECT_EQ(contents(path("not/yet/made/seen.json")), installedText);
    EXPECT_EQ(readHistory(), installed);
    EXPECT_FALSE(QFileInfo::exists(defaultPath()));

    // A relative value is resolved against the working directory, which belongs to the whole
    // process, so it is put back once the save is done.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(makeDir("work")));
    qputenv("BRIMWICK_APPS_SEEN", "relative/seen.json");
    EXPECT_EQ(historyURL(), path("work/relative/seen.json"));
    saveHistory(installed);
    QDir::setCurrent(before);
    EXPECT_EQ(contents(path("work/relative/seen.json")), installedText);

    // A place that cannot be written: nothing happens, nothing is reported.
    makeFile("blocked", 1);
    // "blocked" is a regular file, so no folder can be made under that name; its size of one byte
    // shows it was left alone.
    qputenv("BRIMWICK_APPS_SEEN", QFile::encodeName(path("blocked/seen.json")));
    saveHistory(installed);
    EXPECT_TRUE(readHistory().isEmpty());
    EXPECT_EQ(QFileInfo(path("blocked")).size(), 1);
}

// A binary information dictionary can hold a lone UTF-16 surrogate, which has no UTF-8 form. It is
// written as an escape: a file that did not read back would be set aside at every survey.
TEST_F(HistoryTest, TextWithoutAUtf8FormReadsBack)
{
    // Both halves are covered: a high surrogate followed by an ordinary letter, and a low one with
    // no high one before it.
    const QList<SeenApp> apps {
        {QString(QChar(0xD800)) + "x", "A" + QString(QChar(0xDC01)), utc("2025-01-01T00:00:00Z")}};
    const QByteArray text = AppScanner::HistoryFormat::encode(apps);
    EXPECT_TRUE(text.contains(R"("bundleID" : "\ud800x")"));
    const auto read = AppScanner::HistoryFormat::decode(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, apps);
}
