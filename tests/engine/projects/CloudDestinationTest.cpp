#include "engine/projects/CloudDestination.h"
#include "platform/Defaults.h"
#include "support/FakeHome.h"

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
    Defaults::set("customDestinations", QVariantList {"/mnt/backup", provider, "/srv/nas/Shared"});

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
    Defaults::set("customDestinations", QVariantList {"/mnt/backup", 3});
    EXPECT_TRUE(Engine::cloudDestinations().isEmpty());
}
