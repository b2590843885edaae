/*
 * Checks how the list of backup destinations is put together from the cloud folders under the
 * home's Library and from the stored customDestinations setting. The tests lay out folders or set
 * that value, ask the engine for the list and compare names, paths and order. Adding, removing and
 * listing share the one setting, so some tests write it directly to reach states that adding would
 * not produce.
 */
#include "engine/projects/CloudDestination.h"
#include "platform/Defaults.h"
#include "support/FakeHome.h"

#include <QDir>

class CloudDestinationTest : public FakeHome {};

TEST_F(CloudDestinationTest, EmptyOnABareHome)
{
    EXPECT_TRUE(Engine::cloudDestinations().isEmpty());
}

TEST_F(CloudDestinationTest, ICloudThenProvidersThenTheUsersFolders)
{
    makeDir("Library/Mobile Documents/com~apple~CloudDocs");
    makeDir("Library/CloudStorage/GoogleDrive-someone@example.com");
    makeDir("Library/CloudStorage/--");
    const QString provider = path("Library/CloudStorage/GoogleDrive-someone@example.com");
    // The provider's folder is stored here as well but must not come out twice: iCloud, two
    // providers and the two other folders make five entries, not six.
    Platform::Defaults::set("customDestinations", QVariantList {"/mnt/backup", provider, "/srv/nas/Shared"});

    const QList<CloudDestination> found = Engine::cloudDestinations();
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found[0].name, "iCloud Drive");
    QStringList providerNames {found[1].name, found[2].name};
    providerNames.sort();
    EXPECT_EQ(providerNames, (QStringList {"--", "GoogleDrive"}));
    EXPECT_EQ(found[3].name, "backup");
    EXPECT_EQ(found[3].path, "/mnt/backup");
    EXPECT_EQ(found[4].name, "Shared");
}

TEST_F(CloudDestinationTest, AnUnreadableFolderListCountsAsAbsent)
{
    // One element that is no text voids the whole list, so the good path beside it is dropped too.
    Platform::Defaults::set("customDestinations", QVariantList {"/mnt/backup", 3});
    EXPECT_TRUE(Engine::cloudDestinations().isEmpty());
}

TEST_F(CloudDestinationTest, AProviderIsNamedByItsEntryUpToTheFirstDash)
{
    // Leading dashes are passed over, so "-Box-x" gives "Box"; an entry of dashes alone leaves
    // nothing to cut out and keeps its full name.
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {{"OneDrive-Personal", "OneDrive"}, {"Dropbox", "Dropbox"}, {"-Box-x", "Box"}, {"---", "---"}};
    for (const auto& c : cases) {
        const QString folder = makeDir(QStringLiteral("Library/CloudStorage/") + c.entry);
        const QList<CloudDestination> found = Engine::cloudDestinations();
        ASSERT_EQ(found.size(), 1) << c.entry;
        EXPECT_EQ(found[0], (CloudDestination {c.name, folder}));
        // The next case expects exactly one destination, so this folder has to go first.
        QDir(folder).removeRecursively();
    }
}

TEST_F(CloudDestinationTest, AUsersFolderThatIsTheICloudDriveIsListedOnce)
{
    const QString iCloud = makeDir("Library/Mobile Documents/com~apple~CloudDocs");
    Engine::addCustomDestination(iCloud);
    EXPECT_EQ(Engine::cloudDestinations(), (QList<CloudDestination> {{"iCloud Drive", iCloud}}));
}

TEST_F(CloudDestinationTest, AddingTwiceKeepsOneEntryAndRemovingForgetsEveryEntry)
{
    Engine::addCustomDestination("/mnt/a");
    Engine::addCustomDestination("/mnt/b");
    Engine::addCustomDestination("/mnt/a");
    EXPECT_EQ(Platform::Defaults::object("customDestinations")->toStringList(), (QStringList {"/mnt/a", "/mnt/b"}));

    // Adding refuses a duplicate, so the list with "/mnt/a" twice is written directly.
    Platform::Defaults::set("customDestinations", QVariantList {"/mnt/a", "/mnt/b", "/mnt/a"});
    Engine::removeCustomDestination("/mnt/a");
    EXPECT_EQ(Platform::Defaults::object("customDestinations")->toStringList(), QStringList {"/mnt/b"});
    Engine::removeCustomDestination("/mnt/z");
    EXPECT_EQ(Engine::cloudDestinations(), (QList<CloudDestination> {{"b", "/mnt/b"}}));
}

TEST_F(CloudDestinationTest, AValueThatIsNoListOfTextsCountsAsNone)
{
    for (const QVariant& stored : {QVariant("/mnt/a"), QVariant(QVariantList {"/mnt/a", 3}), QVariant(7)}) {
        Platform::Defaults::set("customDestinations", stored);
        EXPECT_TRUE(Engine::cloudDestinations().isEmpty()) << stored.toString().toStdString();
        // Adding replaces the unusable value instead of extending it: "/mnt/a" does not come back
        // from the mixed list.
        Engine::addCustomDestination("/mnt/new");
        EXPECT_EQ(Engine::cloudDestinations(), (QList<CloudDestination> {{"new", "/mnt/new"}}));
    }
}
