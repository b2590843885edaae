/*
 * Fills a fake ~/Library and checks how listLibrary turns its entries into items of path, folder,
 * stem and lowercase key. One long test builds the tree once, then lists it without access to the
 * container folders, with access, and with a predicate that also collects matching items. The
 * expected lists fix the order as well as the content. The second test checks withoutGroupPrefix
 * by itself, the rule that shows in the stems of Group Containers.
 */
#include "engine/apps/Library.h"
#include "../RawPaths.h"
#include "SurveyFixture.h"

using AppScanner::Item;
using AppScanner::listLibrary;
using AppScanner::withoutGroupPrefix;

class LibraryTest : public SurveyFixture {};

TEST_F(LibraryTest, ListsTheSearchedFoldersInTableOrderWithStemsAndKeys)
{
    // The two names differ in case alone: each keeps its own stem, but both get the key
    // com.foo.bar. The tree therefore needs a file system that tells case apart.
    makeFile("Library/Preferences/com.Foo.Bar.plist");
    makeFile("Library/Preferences/com.foo.bar.PLIST");
    // Names that start with a dot are left out, here as in Logs below.
    makeFile("Library/Preferences/.GlobalPreferences.plist");
    makeFile("Library/Preferences/ByHost/com.foo.bar.ABC-123.plist"); // searched itself: no entry of Preferences
    makeDir("Library/Caches/ByHost"); // only the searched one is left out
    makeDir("Library/Saved Application State/com.foo.bar.savedState");
    makeFile("Library/Cookies/com.foo.bar.binarycookies");
    makeFile("Library/Cookies/archive.plist.binarycookies"); // one ending only
    makeDir("Library/Application Support/Foo");
    makeFile("Library/Application Support/line\nfeed");
    makeDir("Library/Logs/.hidden");
    makeDir("Library/Containers/com.foo.bar");
    makeDir("Library/Group Containers/group.com.foo.bar");
    makeDir("Library/Group Containers/ABCDE12345.com.foo.bar.plist");
    makeDir("Library/Mail/com.foo.bar"); // not a searched folder
    makeFile("Library/WebKit", 3); // not a folder: nothing to list
    makeFile("Library/Caches/kept", 1);
    // The single byte E9 is not valid UTF-8, so a path rebuilt from its text would name another
    // file.
    ASSERT_TRUE(makeRawFile(raw(library("Caches/")) + "caf\xE9")); // no exact text form: left out

    const QString base = home() + "/Library/";
    // Folders come in a fixed order that is not alphabetical (Cookies after Saved Application
    // State), entries within a folder by name, capitals before small letters. The ending dropped
    // depends on the folder: .plist, .savedState or .binarycookies.
    const QList<Item> expected {
        {base + "Application Support/Foo", "Application Support", "Foo", "foo"},
        {base + "Application Support/line\nfeed", "Application Support", "line\nfeed", "line\nfeed"},
        {base + "Caches/ByHost", "Caches", "ByHost", "byhost"},
        {base + "Caches/kept", "Caches", "kept", "kept"},
        {base + "Preferences/com.Foo.Bar.plist", "Preferences", "com.Foo.Bar", "com.foo.bar"},
        {base + "Preferences/com.foo.bar.PLIST", "Preferences", "com.foo.bar", "com.foo.bar"},
        {base + "Preferences/ByHost/com.foo.bar.ABC-123.plist", "Preferences/ByHost", "com.foo.bar.ABC-123",
         "com.foo.bar.abc-123"},
        {base + "Saved Application State/com.foo.bar.savedState", "Saved Application State", "com.foo.bar",
         "com.foo.bar"},
        {base + "Cookies/archive.plist.binarycookies", "Cookies", "archive.plist", "archive.plist"},
        {base + "Cookies/com.foo.bar.binarycookies", "Cookies", "com.foo.bar", "com.foo.bar"},
    };
    // With false, Containers and Group Containers are absent although both hold entries.
    EXPECT_EQ(listLibrary(false, home()), expected);

    const QList<Item> withAccess = listLibrary(true, home());
    // Access adds its three items at the end and leaves the rest as it was, so the list can be cut
    // at expected.size().
    ASSERT_EQ(withAccess.size(), expected.size() + 3);
    EXPECT_EQ(withAccess.mid(0, expected.size()), expected);
    // Group Containers names lose both the .plist ending and the group or team prefix, so two
    // differently named entries share one key.
    EXPECT_EQ(
        withAccess.mid(expected.size()),
        QList<Item>(
            {{base + "Containers/com.foo.bar", "Containers", "com.foo.bar", "com.foo.bar"},
             {base + "Group Containers/ABCDE12345.com.foo.bar.plist", "Group Containers", "com.foo.bar", "com.foo.bar"},
             {base + "Group Containers/group.com.foo.bar", "Group Containers", "com.foo.bar", "com.foo.bar"}}));

    // Picked entries come in listing order, whichever thread listed them.
    QList<Item> picked;
    // The predicate chooses what goes into `picked`; the returned list stays complete.
    EXPECT_EQ(listLibrary(
                  true, home(), [](const Item& item) { return item.key == "com.foo.bar"; }, picked),
              withAccess);
    QList<Item> wanted;
    std::copy_if(withAccess.begin(), withAccess.end(), std::back_inserter(wanted),
                 [](const Item& item) { return item.key == "com.foo.bar"; });
    EXPECT_EQ(picked, wanted);

    // A home that does not exist gives an empty list and no error.
    EXPECT_TRUE(listLibrary(true, path("nobody")).isEmpty());
}

TEST(LibraryGroupPrefix, GroupAndTeamPrefixesGo)
{
    // "group." goes in whatever case, even when nothing remains. Otherwise the part before the
    // first dot goes if it has exactly ten letters or digits, counted as characters the reader
    // sees, and something follows the dot.
    const std::pair<QString, QString> table[] = {
        {"group.com.foo.bar", "com.foo.bar"},
        {"GROUP.com.foo.bar", "com.foo.bar"},
        {"group.", ""},
        {"ABCDE12345.com.foo.bar", "com.foo.bar"},
        {"abcde12345.x", "x"},
        {"ABCDE-1234.com.foo.bar", "ABCDE-1234.com.foo.bar"}, // a dash is no letter
        {"ABCDE1234.com.foo.bar", "ABCDE1234.com.foo.bar"}, // nine characters
        {"ABCDE123456.com.foo.bar", "ABCDE123456.com.foo.bar"},
        {"ABCDE12345.", "ABCDE12345."}, // nothing after the dot
        {"\u00c9BCDE12345.com.foo", "com.foo"}, // letters in the Unicode sense
        {"E\u0301BCDE12345.com.foo", "com.foo"}, // ten characters, eleven code points
        {"\U0001D7D9BCDE12345.com.foo", "com.foo"}, // a digit outside the basic plane: ten characters
        {"\U0001D7D9BCDE1234.com.foo", "\U0001D7D9BCDE1234.com.foo"}, // nine characters in ten UTF-16 units
        {"com.foo.bar", "com.foo.bar"},
        {"plain", "plain"},
    };
    for (const auto& [name, stripped] : table)
        EXPECT_EQ(withoutGroupPrefix(name).toStdString(), stripped.toStdString()) << name.toStdString();
}
