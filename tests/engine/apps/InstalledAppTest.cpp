/*
 * Builds small application folders on disk and checks what installedApps and lastChanged read from
 * them. The tests lay out bundles, links and plain files below the `roots` they share with the
 * fixture, run a listing and compare the records field by field. The first tests settle which
 * entries are listed and in what order, the next how names, identifier and version come from
 * Info.plist, and the last which file dates count. The date rule is tried on lastChanged directly
 * and once through the `updated` field of a listing.
 */
#include "engine/apps/InstalledApp.h"
#include "SurveyFixture.h"

#include <QDir>

using AppScanner::installedApps;
using AppScanner::lastChanged;
using TestBundles::makeBundle;
using TestBundles::makeBundleWithID;
using TestBundles::xmlWithStrings;

class InstalledAppTest : public SurveyFixture {
protected:
    // Keeps the paths in the order installedApps gives them, so one comparison checks both the
    // choice of entries and their order.
    QStringList listedPaths() const
    {
        QStringList paths;
        for (const InstalledApp& app : installedApps(roots))
            paths.append(app.path);
        return paths;
    }
};

TEST_F(InstalledAppTest, ListsTwoLevelsOfBothFoldersWithoutTheSystemsOwn)
{
    makeBundleWithID(systemApp("Utilities/Foo.app"), "com.acme.utility");
    // One folder between Applications and the bundle is the limit: Utilities/Foo.app is listed,
    // A/B/Foo.app is not.
    makeBundleWithID(systemApp("A/B/Foo.app"), "com.acme.deep");
    // The ending is matched with its case, so Foo.APP is missing from the expected list.
    makeBundleWithID(systemApp("Foo.APP"), "com.acme.upper");
    // A dotted bundle directly in Applications and a dotted folder are both left out, yet
    // Sub/.Dotted.app, one folder down, is listed.
    makeBundleWithID(systemApp(".Hidden.app"), "com.acme.hidden");
    makeBundleWithID(systemApp(".Folder/Inside.app"), "com.acme.insidehidden");
    makeBundleWithID(systemApp("Sub/.Dotted.app"), "com.acme.dotted");
    makeBundleWithID(systemApp("Plain.app"), "com.acme.plain");
    makeFile("root/Applications/Weird.app", 12); // not a folder: listed all the same
    makeFile("root/Applications/readme.txt", 1);
    // The system's own applications appear as links into its folder.
    makeBundleWithID(path("root/System/Applications/Calculator.app"), "com.apple.calculator");
    ASSERT_TRUE(QFile::link(path("root/System/Applications/Calculator.app"), systemApp("Calculator.app")));
    // A link to the whole system folder must not bring its bundles in by another way:
    // SystemLinks/Calculator.app is not expected either.
    ASSERT_TRUE(QFile::link(path("root/System/Applications"), systemApp("SystemLinks")));
    // A link elsewhere is listed where it is; a linked folder is looked into.
    makeBundleWithID(path("Elsewhere/Linked.app"), "com.acme.linked");
    ASSERT_TRUE(QFile::link(path("Elsewhere/Linked.app"), systemApp("Linked.app")));
    makeBundleWithID(path("Tools/Tool.app"), "com.acme.tool");
    ASSERT_TRUE(QFile::link(path("Tools"), systemApp("Tools")));
    // A link whose target does not exist is still an entry named .app, so it is listed.
    ASSERT_TRUE(QFile::link(path("nowhere"), systemApp("Dangling.app")));
    makeBundleWithID(userApp("Foo.app"), "com.acme.utility");

    EXPECT_EQ(listedPaths(),
              QStringList({
                  systemApp("Dangling.app"),
                  systemApp("Linked.app"),
                  systemApp("Plain.app"),
                  systemApp("Sub/.Dotted.app"),
                  systemApp("Tools/Tool.app"),
                  systemApp("Utilities/Foo.app"),
                  systemApp("Weird.app"),
                  userApp("Foo.app"),
              }));

    // The positions used below follow the order just checked: 1 is Linked, 5 is Utilities/Foo, 6
    // is Weird and 7 is the user's Foo.
    const QList<InstalledApp> apps = installedApps(roots);
    const InstalledApp& weird = apps.at(6);
    // A plain file has no Info.plist inside, so the name is the file name without .app and the
    // other texts stay empty.
    EXPECT_EQ(weird.name, "Weird");
    EXPECT_EQ(weird.names, QStringList({"Weird"}));
    EXPECT_TRUE(weird.bundleID.isEmpty());
    EXPECT_TRUE(weird.version.isEmpty());
    EXPECT_EQ(apps.at(1).bundleID, "com.acme.linked");
    EXPECT_EQ(apps.at(5).name, "Foo");
    EXPECT_EQ(apps.at(7).bundleID, apps.at(5).bundleID); // both copies are listed
}

TEST_F(InstalledAppTest, NothingToListGivesNothing)
{
    EXPECT_TRUE(installedApps(roots).isEmpty());
    makeFile("root/Applications", 3); // not even a folder
    EXPECT_TRUE(installedApps(roots).isEmpty());
}

TEST_F(InstalledAppTest, XmlAndBinaryInformationGiveTheSameRecords)
{
    const struct {
        const char* file;
        TestBundles::Entries info;
        // The file name without .app comes first, then CFBundleName, then CFBundleDisplayName.
        // Empty ones are dropped but repeats stay, so Twice yields two equal names.
        QStringList names;
        const char* bundleID;
        // A CFBundleShortVersionString that is present wins even when empty: Paint gets the empty
        // text and not 9, while Build, which has none, gets 1234.
        const char* version;
    } table[] = {
        {"Writer",
         {{"CFBundleIdentifier", "com.Acme.Writer"},
          {"CFBundleShortVersionString", "2.1"},
          {"CFBundleVersion", "2100"}},
         {"Writer"},
         "com.Acme.Writer",
         "2.1"},
        {"Build",
         {{"CFBundleIdentifier", "com.acme.build"}, {"CFBundleVersion", "1234"}},
         {"Build"},
         "com.acme.build",
         "1234"},
        {"Bare", {}, {"Bare"}, "", ""},
        {"Twice", {{"CFBundleName", "Twice"}, {"CFBundleDisplayName", ""}}, {"Twice", "Twice"}, "", ""},
        {"Paint",
         {{"CFBundleName", "Acme Paint"},
          {"CFBundleDisplayName", "Paint \u00e9\U0001F3A8"},
          {"CFBundleShortVersionString", ""},
          {"CFBundleVersion", "9"}},
         {"Paint", "Acme Paint", "Paint \u00e9\U0001F3A8"},
         "",
         ""},
    };
    for (const auto& row : table) {
        // Both copies come from the same XML bytes, so a difference between the records can only
        // stem from how the two formats are read.
        const QByteArray xml = xmlWithStrings(row.info);
        makeBundle(systemApp(QStringLiteral("Xml/%1.app").arg(row.file)), xml);
        makeBundle(userApp(QStringLiteral("Binary/%1.app").arg(row.file)), TestBundles::toBinary(xml));
    }
    // A number where a string belongs counts as absent: the version falls back.
    makeBundle(systemApp("Xml/Numbered.app"),
               TestBundles::xmlWithValues({{"CFBundleShortVersionString", "<integer>3</integer>"},
                                           {"CFBundleVersion", "<string>300</string>"}}));

    QHash<QString, InstalledApp> xml;
    QHash<QString, InstalledApp> binary;
    // The two copies of a row share one name; the Applications folder their path starts with tells
    // which map takes them.
    for (const InstalledApp& app : installedApps(roots))
        (app.path.startsWith(roots.applications) ? xml : binary).insert(app.name, app);
    EXPECT_EQ(xml.value("Numbered").version, "300");
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        // A bundle missing from the listing gives a default record here, which the path comparison
        // below then reports.
        const InstalledApp& fromXml = xml.value(row.file);
        EXPECT_EQ(fromXml.path, systemApp(QStringLiteral("Xml/%1.app").arg(row.file)));
        EXPECT_EQ(fromXml.names, row.names);
        EXPECT_EQ(fromXml.bundleID, row.bundleID);
        EXPECT_EQ(fromXml.version, row.version);
        InstalledApp fromBinary = binary.value(row.file);
        EXPECT_EQ(fromBinary.path, userApp(QStringLiteral("Binary/%1.app").arg(row.file)));
        // Path and date differ between two separate copies, so they are evened out and the
        // comparison covers all that is left.
        fromBinary.path = fromXml.path;
        fromBinary.updated = fromXml.updated;
        EXPECT_EQ(fromBinary, fromXml);
    }
}

TEST_F(InstalledAppTest, OnlyDatesAfterTheStartOf2001Count)
{
    const QString bundle = makeBundleWithID(systemApp("Old.app"), "com.acme.old");
    const QString contents = bundle + "/Contents";
    const QString info = contents + "/Info.plist";
    // Midnight UTC on 1 January 2001, in seconds since 1970.
    constexpr qint64 start2001 = 978'307'200;
    // The arguments run from the bundle inwards; the nanoseconds go to Info.plist alone.
    const auto setAll = [&](qint64 bundleTime, qint64 contentsTime, qint64 infoTime, long infoNanoseconds = 0) {
        setModified(info, infoTime, infoNanoseconds);
        setModified(contents, contentsTime);
        setModified(bundle, bundleTime);
    };

    // The limit itself does not count: a date must lie after it.
    setAll(start2001, start2001, start2001);
    EXPECT_EQ(lastChanged(bundle), std::nullopt);
    setAll(start2001 - 86400 * 400, start2001, 0);
    EXPECT_EQ(lastChanged(bundle), std::nullopt);
    // 1'000'000 nanoseconds are one millisecond, so the expected value is 978'307'200'001 ms.
    // Comparing whole seconds would lose it.
    setAll(start2001, start2001, start2001, 1'000'000); // a millisecond after
    EXPECT_EQ(lastChanged(bundle), QDateTime::fromMSecsSinceEpoch(start2001 * 1000 + 1, Qt::UTC));
    // Contents is one second before the limit and drops out; of the two dates left the later one,
    // the bundle's, wins.
    setAll(1'700'000'000, start2001 - 1, 1'600'000'000);
    EXPECT_EQ(lastChanged(bundle), QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    // The bundle's own date is at the limit, so Contents wins over the older Info.plist.
    setAll(start2001, 1'650'000'000, 1'600'000'000);
    EXPECT_EQ(lastChanged(bundle), QDateTime::fromSecsSinceEpoch(1'650'000'000, Qt::UTC));
    EXPECT_EQ(installedApps(roots).value(0).updated, QDateTime::fromSecsSinceEpoch(1'650'000'000, Qt::UTC));

    // Unreadable parts are passed over: a plain file has only its own date.
    const QString file = makeFile("root/Applications/Flat.app", 1);
    setModified(file, 1'500'000'000);
    EXPECT_EQ(lastChanged(file), QDateTime::fromSecsSinceEpoch(1'500'000'000, Qt::UTC));
    // A path that does not exist has no date at all, and that is no error.
    EXPECT_EQ(lastChanged(path("root/Applications/Missing.app")), std::nullopt);
}
