/*
 * Checks that Roots::current() takes its folders from the environment at each call, and that
 * isRemovable() follows the same variables without being handed a Roots.
 */
#include "engine/apps/Roots.h"
#include "engine/apps/Removable.h"
#include "support/FakeHome.h"

#include <QFile>

using AppScanner::Roots;

class RootsTest : public FakeHome {};

TEST_F(RootsTest, TheHomeComesFromHomeAndTheSystemPlacesFromTheTestVariable)
{
    // The two extra slashes have to go, since the expected folders are built by appending to
    // home().
    qputenv("HOME", QFile::encodeName(home() + "//"));
    Roots roots = Roots::current();
    EXPECT_EQ(roots.home, home());
    EXPECT_EQ(roots.applications, "/Applications");
    EXPECT_EQ(roots.userApplications, home() + "/Applications");
    EXPECT_EQ(roots.systemPrefix, "/System/");
    EXPECT_TRUE(AppScanner::isRemovable("/Applications/Editor.app"));

    // An empty value counts as unset.
    qputenv("BRIMWICK_TEST_APPS_ROOT", "");
    EXPECT_EQ(Roots::current().applications, "/Applications");

    // Only the system places move; the user's folder stays under HOME.
    qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(path("fixture/")));
    roots = Roots::current();
    EXPECT_EQ(roots.applications, path("fixture/Applications"));
    EXPECT_EQ(roots.userApplications, home() + "/Applications");
    EXPECT_EQ(roots.systemPrefix, path("fixture/System/"));
    EXPECT_FALSE(AppScanner::isRemovable("/Applications/Editor.app"));
    EXPECT_TRUE(AppScanner::isRemovable(path("fixture/Applications/Editor.app")));
    EXPECT_TRUE(AppScanner::isRemovable(path("Applications/Editor.app")));
}
