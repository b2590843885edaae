/*
 * Checks how a bundle identifier is turned into the path of an installed application. Each test
 * plants bundles in a fake home, then asks a lookup that was given two application folders and
 * also searches Downloads, Desktop and the trash of that home. The lookup gathers its index on the
 * first find, so bundles must be in place before that call and not merely before the lookup is
 * made.
 */
#include "platform/ApplicationLookup.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"

using TestBundles::makeBundleWithID;

class ApplicationLookupTest : public FakeHome {
protected:
    void SetUp() override
    {
        // The base class goes first, because the folders made next lie inside the home it
        // prepares.
        FakeHome::SetUp();
        systemApps = makeDir("root/Applications");
        userApps = makeDir("Applications");
    }
    // Every call gives a new lookup with an index of its own, which is how a test gets a fresh
    // look at the disk.
    Platform::ApplicationLookup lookup() const { return Platform::ApplicationLookup({systemApps, userApps}); }

    QString systemApps;
    QString userApps;
};

TEST_F(ApplicationLookupTest, FindsBundlesTwoLevelsDownInEachPlaceIgnoringCase)
{
    makeBundleWithID(systemApps + "/Utilities/Tool.app", "com.acme.tool");
    makeBundleWithID(userApps + "/Writer.app", "com.acme.writer");
    makeBundleWithID(path("Downloads/Fetched.app"), "Com.Acme.Fetched");
    makeBundleWithID(path("Desktop/Stuff/Kept.app"), "com.acme.kept");
    // One level too deep: a and b are the two levels searched below Downloads, which puts Deep.app
    // on the third. Kept.app in Desktop/Stuff is on the second and is found.
    makeBundleWithID(path("Downloads/a/b/Deep.app"), "com.acme.deep");
    // A plain file with a bundle's name has no identifier to ask for; it must simply not disturb
    // the search for the others.
    makeFile("Downloads/NotABundle.app", 10);
    makeBundleWithID(path("Documents/Elsewhere.app"), "com.acme.elsewhere");

    const Platform::ApplicationLookup apps({systemApps, userApps});
    const struct {
        const char* id;
        QString path; // empty: not found
    } table[] = {
        {"com.acme.tool", systemApps + "/Utilities/Tool.app"},
        {"com.acme.writer", userApps + "/Writer.app"},
        {"com.acme.FETCHED", path("Downloads/Fetched.app")},
        {"com.acme.kept", path("Desktop/Stuff/Kept.app")},
        {"com.acme.deep", {}},
        {"com.acme.elsewhere", {}},
        {"", {}},
    };
    for (const auto& row : table) {
        const auto found = apps.find(row.id);
        // A miss becomes a null QString, which Qt compares equal to the empty path of the rows
        // that expect nothing.
        EXPECT_EQ(found ? found->path : QString(), row.path) << row.id;
        if (found) {
            EXPECT_FALSE(found->inTrash) << row.id;
        }
    }
}

TEST_F(ApplicationLookupTest, ACopyInATrashIsFlaggedAndOneOutsideWins)
{
    makeBundleWithID(path(".local/share/Trash/files/Old.app"), "com.acme.old");
    makeBundleWithID(path("Downloads/.Trash-1000/Dropped.app"), "com.acme.dropped");
    // Met first, in a Trash folder of the Applications folder; the Desktop copy wins all the same.
    makeBundleWithID(systemApps + "/.Trash/Both.app", "com.acme.both");
    makeBundleWithID(path("Desktop/Both.app"), "com.acme.both");
    makeBundleWithID(path(".local/share/Trash/files/Both.app"), "com.acme.both");

    const auto apps = lookup();
    const auto old = apps.find("com.acme.old");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->path, path(".local/share/Trash/files/Old.app"));
    EXPECT_TRUE(old->inTrash);
    const auto dropped = apps.find("com.acme.dropped");
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->inTrash);
    const auto both = apps.find("com.acme.both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->path, path("Desktop/Both.app"));
    EXPECT_FALSE(both->inTrash);
}

TEST_F(ApplicationLookupTest, TheIndexIsBuiltOnceOnTheFirstQuestion)
{
    const auto apps = lookup();
    makeBundleWithID(path("Downloads/Early.app"), "com.acme.early");
    // The lookup was made before Early.app existed and still finds it, as this first question
    // builds the index. Late.app comes after that and stays unknown to this lookup, while a new
    // one sees it.
    EXPECT_TRUE(apps.find("com.acme.early"));
    makeBundleWithID(path("Downloads/Late.app"), "com.acme.late");
    EXPECT_FALSE(apps.find("com.acme.late"));
    EXPECT_TRUE(lookup().find("com.acme.late"));
}

TEST_F(ApplicationLookupTest, IdentifiersAlreadyReadAreTakenAsGiven)
{
    makeBundleWithID(systemApps + "/Read.app", "com.acme.ondisk");
    makeBundleWithID(path("Downloads/Other.app"), "com.acme.other");
    // The second argument pairs a bundle's path with an identifier already known. It replaces what
    // the bundle's own file says, so "com.acme.ondisk" cannot be found although it is on disk.
    const Platform::ApplicationLookup apps({systemApps, userApps}, {{systemApps + "/Read.app", "com.acme.given"}});
    EXPECT_EQ(apps.find("com.acme.given")->path, systemApps + "/Read.app");
    EXPECT_FALSE(apps.find("com.acme.ondisk"));
    EXPECT_EQ(apps.find("com.acme.other")->path, path("Downloads/Other.app")); // the others are read
}
