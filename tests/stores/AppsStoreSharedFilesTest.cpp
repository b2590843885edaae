/*
 * Lays out Library entries that two owners could claim, scans, checks who is credited with each,
 * then removes one owner and looks at what is left on disk. A removal goes in a fixed order: tick,
 * request, confirm; the request only prepares the confirmation. A disputed folder is looked for
 * among the applications' entries as well as the leftovers, because either could hand it to the
 * Trash. The parameterised test at the end runs one pair of bundles through three combinations of
 * ticked and immovable copies, and works out the expected bytes from the scan's own figures.
 */
#include "AppsStoreFixture.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Format.h"
#include "platform/Trash.h"
#include "stores/AppsReport.h"

#include <QFileInfo>

// ~/Library entries that more than one application has a claim on: a folder searched on its own,
// a maker's folder holding another application's data, the entries of an identifier two
// installed bundles share. Removing one application must leave the others' files in place.
class AppsStoreSharedFilesTest : public AppsStoreFixture {
protected:
    // The toggle is called only while some leftover is unticked, since on a fully ticked list it
    // would work the other way. With no leftovers both counts are 0 and nothing happens.
    static void tickAllLeftovers(AppsStore& store)
    {
        if (store.selectedLeftovers().size() != store.leftovers().size())
            store.toggleAllLeftovers();
    }

    // Matches the exact path only: a leftover that holds a file inside the folder does not count
    // as holding the folder.
    static bool anyLeftoverHolds(const AppsStore& store, const QString& path)
    {
        return std::any_of(store.leftovers().begin(), store.leftovers().end(),
                           [&path](const AppLeftover& leftover) { return leftover.paths.contains(path); });
    }
};

TEST_F(AppsStoreSharedFilesTest, TheByHostFolderIsNobodysEntry)
{
    const QString bar = addApp("Bar", "com.foo.bar");
    const QString installedPlist = makeFile("Library/Preferences/ByHost/com.foo.bar.ABC-123.plist", 100);
    // An installed application named like the folder, and a gone one recorded under that name.
    const QString junk = TestBundles::makeBundle(
        systemApp("Junk.app"),
        TestBundles::xmlWithStrings({{"CFBundleIdentifier", "com.junk.app"}, {"CFBundleName", "ByHost"}}));
    makeFile("root/Applications/Junk.app/Contents/MacOS/payload", 100);
    remember({{"com.gone.byhost", "ByHost"}});
    makeFile("Library/Preferences/com.gone.byhost.plist", 100);
    AppsStore store;
    scanToEnd(store);

    const QString byHost = library("Preferences/ByHost");
    // Bar gets the single file named after its identifier, not the folder around it.
    EXPECT_EQ(find(store, bar)->libraryPaths, QStringList({installedPlist}));
    EXPECT_FALSE(find(store, junk)->libraryPaths.contains(byHost));
    EXPECT_FALSE(anyLeftoverHolds(store, byHost));

    // Both removals run, one after the other, because the folder could be lost to Junk's uninstall
    // or to the leftover recorded as "ByHost".
    store.setSelectedApps({junk});
    store.requestUninstall();
    confirm(store);
    tickAllLeftovers(store);
    store.requestTrashLeftovers();
    confirm(store);
    EXPECT_FALSE(QFileInfo::exists(junk));
    // The leftover's own file has to go, which proves the second removal did its work and did not
    // spare the folder by doing nothing.
    EXPECT_FALSE(QFileInfo::exists(library("Preferences/com.gone.byhost.plist")));
    // QFileInfo gives size 0 for a missing file, so this checks both that the file exists and that
    // it is whole.
    EXPECT_EQ(QFileInfo(installedPlist).size(), 100);
}

// Acme.app's name would win the maker's folder "Acme" whole, which holds the data of the
// installed Acme Writer.
TEST_F(AppsStoreSharedFilesTest, AMakersFolderHoldingAnotherAppsDataIsNotTakenWhole)
{
    const QString acme = addApp("Acme", "com.acme.app");
    const QString writer = TestBundles::makeBundle(
        systemApp("Writer.app"),
        TestBundles::xmlWithStrings({{"CFBundleIdentifier", "com.acme.writer"}, {"CFBundleName", "Acme Writer"}}));
    const QString drafts = makeFile("Library/Application Support/Acme/Writer/novel-drafts.db", 5000);
    makeFile("Library/Application Support/Acme/shared.cfg", 10);
    AppsStore store;
    scanToEnd(store);

    // Acme gets nothing at all here, while Writer gets just its subfolder.
    EXPECT_TRUE(find(store, acme)->libraryPaths.isEmpty());
    EXPECT_EQ(find(store, writer)->libraryPaths, QStringList({library("Application Support/Acme/Writer")}));
    EXPECT_FALSE(anyLeftoverHolds(store, library("Application Support/Acme")));

    // The report's dry run offers the folder to nobody either.
    const QStringList report
        = AppsReport::lines(store.apps(), store.leftovers(), true, {}, QDateTime::currentDateTimeUtc());
    // The line feed in the pattern limits the match to a line ending in the folder itself; the
    // line for its Writer subfolder goes on after "Acme" and does not match.
    EXPECT_FALSE(report.join('\n').contains("Application Support/Acme\n")) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains("    [dry run] would move to Trash: ~/Library/Application Support/Acme/Writer"))
        << report.join('\n').toStdString();

    store.setSelectedApps({acme});
    store.requestUninstall();
    confirm(store);
    EXPECT_FALSE(QFileInfo::exists(acme));
    EXPECT_EQ(QFileInfo(drafts).size(), 5000);
    EXPECT_TRUE(QFileInfo::exists(library("Application Support/Acme/shared.cfg")));
}

// One row of the table: whether Beta is ticked along with Alpha, whether the platform refuses to
// move Beta's bundle, and whether the shared entry is then expected to move. Alpha is ticked in
// each row.
struct CopiesCase {
    const char* what;
    bool tickBeta;
    bool betaStuck;
    bool sharedMoves;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in place
// of its raw bytes, so it has to stay in the namespace of CopiesCase.
void PrintTo(const CopiesCase& row, std::ostream* out)
{
    *out << row.what;
}

class SharedIdentifierTest : public AppsStoreSharedFilesTest, public ::testing::WithParamInterface<CopiesCase> {};

// Two installed bundles whose identifiers are equal ignoring case: the one listed first holds
// the entries named after the identifier; they go only with every copy, after every bundle.
TEST_P(SharedIdentifierTest, EntriesOfTheIdentifierGoOnlyWithEveryCopy)
{
    const CopiesCase& row = GetParam();
    const QString alpha = addApp("Alpha", "com.foo.bar", 8192);
    const QString beta = addApp("Beta", "com.Foo.Bar", 8192);
    // This folder is named after the identifier, so both bundles have a claim on it. The next one
    // is named after Alpha alone and goes with Alpha in each row.
    const QString shared = makeFile("Library/Application Support/com.foo.bar/library.db", 40'000);
    const QString own = makeFile("Library/Application Support/Alpha/notes.txt", 100);
    if (row.betaStuck)
        Platform::setUntrashableForTesting({beta});
    AppsStore store;
    scanToEnd(store);
    // Copies, because the uninstall changes the store's list and the figures are still needed
    // afterwards.
    const AppInfo alphaInfo = *find(store, alpha);
    const AppInfo betaInfo = *find(store, beta);
    ASSERT_EQ(alphaInfo.identifierPaths, QStringList({library("Application Support/com.foo.bar")}));
    const qint64 sharedBytes = alphaInfo.scanned.value(library("Application Support/com.foo.bar")).bytes;
    // The measured size is more than the file's 40,000 bytes, so the expectations below are built
    // from the scan's figures and not from literals.
    ASSERT_GT(sharedBytes, 40'000);

    store.setSelectedApps(row.tickBeta ? QSet<QString> {alpha, beta} : QSet<QString> {alpha});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    const qint64 alphaGoing = alphaInfo.bytes - sharedBytes;
    // The message is composed before anything moves. With both ticked it promises the full total
    // even in the row where Beta then turns out to be stuck; only the freed figure reflects that.
    if (row.tickBeta) {
        EXPECT_EQ(store.confirmation()->message,
                  "Alpha and Beta will be moved to the Trash with 2 files from ~/Library, "
                      + Format::bytes(alphaInfo.bytes + betaInfo.bytes)
                      + " in total. You can put everything back until you empty the Trash.");
    } else {
        EXPECT_EQ(store.confirmation()->message,
                  "Alpha will be moved to the Trash with 1 file from ~/Library, " + Format::bytes(alphaGoing)
                      + " in total. You can put everything back until you empty the Trash.\n\nIts files in "
                        "~/Library stay: Beta (~/root/Applications/Beta.app) uses the same identifier.");
        ASSERT_EQ(store.confirmation()->targets.size(), 1);
        EXPECT_EQ(store.confirmation()->targets.first().bytes, alphaGoing);
        EXPECT_EQ(store.confirmation()->targets.first().files, QStringList({library("Application Support/Alpha")}));
        EXPECT_TRUE(store.confirmation()->targets.first().sharedFiles.isEmpty());
    }
    // Has to exist before confirm(), so that it is there when the removal reports what it freed.
    FreedReports freed;
    confirm(store);
    EXPECT_FALSE(QFileInfo::exists(alpha));
    EXPECT_FALSE(QFileInfo::exists(own));
    // Beta survives when it was not ticked, or when it was ticked but could not be moved.
    EXPECT_EQ(QFileInfo::exists(beta), !row.tickBeta || row.betaStuck);
    EXPECT_EQ(QFileInfo(shared).size(), row.sharedMoves ? 0 : 40'000);
    // The freed figure counts only what moved.
    const qint64 expected
        = (row.sharedMoves ? alphaInfo.bytes : alphaGoing) + (row.tickBeta && !row.betaStuck ? betaInfo.bytes : 0);
    // Exactly one report is expected. With Alpha alone ticked, or with Beta stuck, it is Alpha's
    // bytes less the shared entry; with both moved it is the full bytes of both.
    EXPECT_EQ(freed.amounts, QList<qint64>({expected}));
}

// The row's text becomes the end of the test's name, so it has to be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Copies, SharedIdentifierTest,
                         ::testing::Values(CopiesCase {"OneCopyTicked", false, false, false},
                                           CopiesCase {"BothTicked", true, false, true},
                                           CopiesCase {"BothTickedTheOtherBundleStays", true, true, false}),
                         [](const ::testing::TestParamInfo<CopiesCase>& info) { return std::string(info.param.what); });
