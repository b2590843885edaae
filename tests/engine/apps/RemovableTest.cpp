/*
 * Checks isRemovable, the rule that decides whether a path may be moved away at all. It allows
 * what lies inside a subfolder of ~/Library and .app bundles below either Applications folder. The
 * first test covers paths without links, the second links inside ~/Library, and the third a
 * library or home that is a link itself or does not exist. All of them ask through `roots`, which
 * SetUp points at folders of the fake home.
 */
#include "engine/apps/Removable.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>

using AppScanner::isRemovable;

class RemovableTest : public FakeHome {
protected:
    void SetUp() override
    {
        // The base class goes first, as home() and path() are needed to fill `roots`.
        FakeHome::SetUp();
        roots = {home(), path("root/Applications"), path("Applications"), path("root/System/")};
    }
    // The path goes in as written, doubled slashes and ".." included, so isRemovable has to tidy
    // it itself.
    bool removable(const QString& relative) const { return isRemovable(path(relative), roots); }
    void link(const QString& target, const QString& relative) const
    {
        // QFile::link does not create missing folders, so the parent is made first. The target
        // need not exist.
        if (relative.contains('/'))
            makeDir(relative.left(relative.lastIndexOf('/')));
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }

    AppScanner::Roots roots;
};

TEST_F(RemovableTest, OnlyInsideALibrarySubfolderOrABundleInAnApplicationsFolder)
{
    makeDir("Library/Caches");
    // Dots are resolved before judging: Library/Caches/../Preferences is the subfolder Preferences
    // itself and is refused. Apart from Caches nothing here exists, so the answer does not depend
    // on the entry being there. Bundles may lie at any depth, but .APP does not count as .app.
    const struct {
        const char* path; // below the fake home, or absolute
        bool removable;
    } table[] = {
        {"Library/Caches/x", true},
        {"Library/Caches/not/yet/there", true},
        {"Library/Caches", false},
        {"Library", false},
        {"Library/", false},
        {"Library//Caches/x", true},
        {"Library/./Caches/x/", true},
        {"Library/Caches/../Preferences", false},
        {"Library/Caches/../../Documents/x", false},
        {"library/Caches/x", false},
        {"Library/Caches/x.app", true},
        {"root/Applications/Tools/Editor.app", true},
        {"root/Applications/A/B/C/Editor.app", true},
        {"root/Applications/Editor.app/", true},
        {"Applications/Editor.app", true},
        {"root/Applications/Editor", false},
        {"root/Applications/Editor.APP", false},
        {"root/Applications.app", false},
        {"root/ApplicationsOld/Editor.app", false},
        {"root/Applications/../Editor.app", false},
        {"Documents/Editor.app", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(removable(row.path), row.removable) << row.path;
    // Relative paths are refused and "~" is not expanded, even where the same text below the home
    // would be allowed.
    for (const char* other : {"/opt/Editor.app", "Library/Caches/x", "~/Library/Caches/x", "", "/"})
        EXPECT_FALSE(isRemovable(other, roots)) << other;
}

TEST_F(RemovableTest, LibraryPathsAreJudgedWhereTheirFoldersReallyAre)
{
    makeDir("Documents/Writer");
    makeDir("Library/Preferences");
    makeDir("Library/Caches");
    link(path("Documents"), "Library/Application Support/Acme");
    link(path("Documents"), "Library/Caches/Shortcut");
    link(path("Library/Preferences"), "Library/Caches/Alias");
    // A way back up: through this link, Preferences looks two folders deep but is really a direct
    // subfolder of ~/Library.
    link(path("Library"), "Library/Caches/Up");
    link(path("nowhere/at/all"), "Library/Logs/Gone");
    // A link to itself can never be resolved, so what lies behind it is refused like what lies
    // behind a dead link.
    link(path("Library/Logs/Loop"), "Library/Logs/Loop");
    // The folders leading to an entry are resolved, the entry itself is not. Acme is a link lying
    // in Application Support and may go; Acme/Writer really lies in Documents and may not.
    const struct {
        const char* path;
        bool removable;
    } table[] = {
        {"Library/Application Support/Acme/Writer", false}, // really ~/Documents/Writer
        {"Library/Application Support/Acme/Writer/deeper/still", false},
        {"Library/Application Support/Acme", true}, // the link itself
        {"Library/Caches/Shortcut", true},
        {"Library/Caches/Alias/com.acme.plist", true}, // really ~/Library/Preferences/com.acme.plist
        {"Library/Caches/Up/Preferences", false}, // really ~/Library/Preferences itself
        {"Library/Caches/Up/Preferences/com.acme.plist", true},
        {"Library/Logs/Gone/x", false}, // a link that leads nowhere cannot be judged
        {"Library/Logs/Loop/x", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(removable(row.path), row.removable) << row.path;

    // A linked Applications sub-folder: the bundle listed through it is the one the user chose.
    makeDir("Elsewhere/Editor.app");
    link(path("Elsewhere"), "root/Applications/Linked");
    // Unlike in ~/Library, the real place under Elsewhere does not count against the bundle.
    EXPECT_TRUE(removable("root/Applications/Linked/Editor.app"));
}

TEST_F(RemovableTest, ALinkedOrMissingLibraryOrHomeStillCounts)
{
    // No ~/Library at all: judged as text.
    EXPECT_TRUE(removable("Library/Caches/x"));
    EXPECT_FALSE(removable("Library/Caches"));

    // ~/Library a link to a folder elsewhere.
    makeDir("Stuff/Library/Caches");
    // This works because nothing in this test has created ~/Library before; a link cannot replace
    // a folder.
    link(path("Stuff/Library"), "Library");
    // The real place is Stuff/Library/Caches/x. It counts because ~/Library is resolved in the
    // same way before the two are compared.
    EXPECT_TRUE(removable("Library/Caches/x"));
    EXPECT_FALSE(removable("Library/Caches"));
    link(path("Documents"), "Stuff/Library/Application Support/Acme");
    EXPECT_FALSE(removable("Library/Application Support/Acme/Writer"));

    // The home folder itself reached through a link.
    link(home(), "../homelink");
    AppScanner::Roots linked = roots;
    // path() leaves the ".." in, so it is cleaned away to give the home a plain path. The other
    // roots keep their paths through the real home.
    linked.home = QDir::cleanPath(path("../homelink"));
    EXPECT_TRUE(isRemovable(linked.home + "/Library/Caches/x", linked));
    EXPECT_FALSE(isRemovable(linked.home + "/Library/Application Support/Acme/Writer", linked));
}
