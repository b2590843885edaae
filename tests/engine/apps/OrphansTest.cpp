/*
 * Checks how leftover ~/Library entries are grouped by identifier and which groups are offered as
 * orphans or held back with a reason. The tests make real files with chosen ages, wrap them as
 * items and pass them to findOrphans with a list of installed applications and a context made from
 * the fixture's folders and a fixed time. Later tests take the steps apart: knownApps feeds
 * keyReasons, whose result serves OrphanKeys and pathsToDate, and the outcome must match that of a
 * search done in one go.
 */
#include "engine/apps/Orphans.h"
#include "SurveyFixture.h"
#include "engine/apps/OrphanKeys.h"

using AppScanner::findOrphans;
using AppScanner::isReverseDNS;
using AppScanner::Item;
using AppScanner::keyReasons;
using AppScanner::knownApps;
using AppScanner::orphanExclusion;
using AppScanner::OrphanKeys;
using AppScanner::pathsToDate;
using AppScanner::SurveyContext;
using AppScanner::vendor;
using TestBundles::makeBundleWithID;

TEST(OrphanNames, ReverseDnsNamesAndVendors)
{
    // A name needs at least three labels, none empty, and a known first label in small letters.
    // Labels may hold letters and digits of other scripts, dashes and underscores; a combining
    // mark counts after a letter but not alone.
    const std::pair<QString, bool> names[] = {
        {"com.acme.writer", true},
        {"studio.acme.x", true},
        {"com.acme-soft.my_app", true},
        {"com.\u00e9diteur.app", true},
        {"com.e\u0301diteur.app", true},
        {"com.acme.\u0663", true},
        {"com.acme", false},
        {"acme.writer.app", false},
        {"Com.acme.writer", false},
        {"com..writer", false},
        {"com.acme.writer.", false},
        {".com.acme.writer", false},
        {"com.acme.my app", false},
        {"com.acme.c++", false},
        {"com.acme.\U0001F600", false},
        {"com.acme.\u0301", false},
        {"", false},
    };
    for (const auto& [name, valid] : names)
        EXPECT_EQ(isReverseDNS(name), valid) << name.toStdString();

    // The vendor is the first two labels that are not empty, so "com..b.c" and ".com.b" both give
    // com.b. With fewer labels, what there is comes back.
    const std::pair<QString, QString> vendors[] = {
        {"com.b.c.d", "com.b"}, {"com", "com"}, {"com..b.c", "com.b"}, {".com.b", "com.b"}, {"", ""},
    };
    for (const auto& [identifier, expected] : vendors)
        EXPECT_EQ(vendor(identifier), expected) << identifier.toStdString();
}

class OrphansTest : public SurveyFixture {
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // A fixed time keeps the ages exact to the second, whatever day the tests run on.
        now = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    }

    // An entry on disk, changed 10 days before `now` unless told otherwise.
    Item entry(const QString& folder, const QString& name, qint64 secondsAgo = 10 * 86400)
    {
        // The file really exists because its date is read from disk; the item around it is put
        // together by hand.
        const QString full = makeFile("Library/" + folder + "/" + name, 1);
        // A negative age puts the date after `now`.
        setModified(full, now.toSecsSinceEpoch() - secondsAgo);
        QString stem = name;
        // The ending is recognised in any case and its six characters cut, while the stem keeps
        // its capitals: Org.Shop.Tool.Helper.plist gives the stem Org.Shop.Tool.Helper and the key
        // org.shop.tool.helper.
        if (stem.toLower().endsWith(".plist"))
            stem.chop(6);
        return {full, folder, stem, stem.toLower()};
    }

    // Each call makes its own SurveyContext, so no two searches share one.
    AppScanner::Orphans find(const QList<Item>& items, const QList<InstalledApp>& installed = {}) const
    {
        return findOrphans(items, installed, SurveyContext(roots, now));
    }

    // Just the identifier matters to these tests; the other fields are filler and /A/X.app need
    // not exist.
    static InstalledApp installedWithID(const QString& bundleID) { return {"/A/X.app", "X", {"X"}, bundleID, "", {}}; }

    QDateTime now;
};

TEST_F(OrphansTest, EntriesOfOneIdentifierFormOneGroupInItsShortestAncestor)
{
    // The first six items form the two expected groups. The others are in folders not searched or
    // fail the name rule: an empty label, a space, two labels, an unknown first label. com.b is
    // thus no ancestor that could take com.b.c.
    const QList<Item> items {
        entry("Caches", "com.b.c"),
        entry("Application Support", "com.b.c.agent"),
        entry("Caches", "com.b.c.agent.x"), // two ancestors with entries: the shortest takes it
        entry("Preferences", "Org.Shop.Tool.Helper.plist"), // nested keys without their ancestor
        entry("Saved Application State", "org.shop.tool.helper.extra"),
        entry("HTTPStorages", "org.shop.tool.helper"),
        entry("Logs", "net.logs.only"), // not a folder orphans are looked for in
        entry("Preferences/ByHost", "net.byhost.only"),
        entry("Caches", "com..b"),
        entry("Caches", "com.b.c."),
        entry("Caches", "xyz.b.c d"),
        entry("Caches", "com.b"),
        entry("Caches", "acme.b.c"),
    };
    const auto orphans = find(items);
    // Entries that are no candidates vanish without a reason; `skipped` is for groups that were
    // judged and held back.
    EXPECT_TRUE(orphans.skipped.isEmpty());
    ASSERT_EQ(orphans.found.size(), 2);
    // Paths are sorted by their text, not kept in the order of the items: Application Support
    // comes before Caches.
    EXPECT_EQ(orphans.found.at(0),
              (LeftoverCandidate {"com.b.c",
                                  "com.b.c",
                                  {library("Application Support/com.b.c.agent"), library("Caches/com.b.c"),
                                   library("Caches/com.b.c.agent.x")},
                                  std::nullopt}));
    // The group takes the spelling of the Preferences entry, capitals included, though the other
    // two entries are in small letters and the names are joined by key.
    EXPECT_EQ(orphans.found.at(1),
              (LeftoverCandidate {"Org.Shop.Tool.Helper",
                                  "Org.Shop.Tool.Helper",
                                  {library("HTTPStorages/org.shop.tool.helper"),
                                   library("Preferences/Org.Shop.Tool.Helper.plist"),
                                   library("Saved Application State/org.shop.tool.helper.extra")},
                                  std::nullopt}));

    EXPECT_TRUE(find({}).found.isEmpty());
    EXPECT_TRUE(find({entry("Logs", "com.b.c")}).skipped.isEmpty());
}

TEST_F(OrphansTest, TheFirstReasonThatAppliesHoldsAGroupBack)
{
    // Known to the registry: in Downloads, and only in the Trash.
    makeBundleWithID(path("Downloads/Known.app"), "com.known.app");
    makeBundleWithID(path("Desktop/Other.app"), "com.Other.Tool");
    makeBundleWithID(path(".local/share/Trash/files/Binned.app"), "com.binned.app");
    // Net has a single label and still claims net.other.tool, whatever its case. The empty
    // identifier must claim nothing, or the groups expected as offered would be held back.
    const QList<InstalledApp> installed {installedWithID("com.acme.writer"), installedWithID("Net"),
                                         installedWithID("")};
    // Rows held back by a rule other than age are recent too, so each also shows that its reason
    // comes before the date rule.
    const struct {
        const char* name;
        // 259'200 seconds are exactly three days. One second less is inside the window, the exact
        // value is outside, and a date in the future counts as recent.
        qint64 secondsAgo;
        const char* reason; // nullptr: offered
    } table[] = {
        {"com.apple.safari", 86400, "system or developer tool"}, // before any other rule, however recent
        {"com.microsoft.appcenter.x", 0, "system or developer tool"},
        {"com.known.cli", 0, "looks like a tool or a library cache"}, // before the registry
        {"io.thing.framework.x", 0, "looks like a tool or a library cache"},
        {"com.acme.paint", 0, "same vendor as an installed app"},
        {"com.vantrell.brimwick.helper", 0, "same vendor as an installed app"}, // this program runs
        {"net.other.tool", 0, "helper of an installed app"}, // a known identifier of one label
        {"com.known.app", 0, "app found on this computer"},
        {"com.other.tool.Sub.Part", 0, "app found on this computer"}, // asked again with fewer labels
        {"com.binned.app", 10 * 86400, nullptr}, // only in the Trash: not installed
        {"com.fresh.app", 259'199, "changed in the last 3 days"},
        {"com.exact.boundary", 259'200, nullptr}, // the window is strict
        {"com.future.date", -3600, "changed in the last 3 days"},
        {"com.old.enough", 400 * 86400, nullptr},
    };
    QList<Item> items;
    QStringList offered;
    QStringList skipped;
    for (const auto& row : table) {
        // Each row gets its own file in Caches, and no row's name is an ancestor of another's, so
        // every row forms a group of its own.
        items.append(entry("Caches", row.name, row.secondsAgo));
        if (row.reason)
            skipped.append(QString::fromUtf8(row.name) + ": " + row.reason);
        else
            offered.append(row.name);
    }
    // The table is in the order of the rules, but results come in key order, so the expected lists
    // are sorted first.
    std::sort(offered.begin(), offered.end());
    std::sort(skipped.begin(), skipped.end());
    const auto orphans = find(items, installed);
    QStringList found;
    for (const LeftoverCandidate& candidate : orphans.found) {
        found.append(candidate.name);
        // An orphan has nothing but its identifier to be called by, so name and bundleID are the
        // same.
        EXPECT_EQ(candidate.bundleID, candidate.name);
        EXPECT_FALSE(candidate.lastSeen.has_value());
    }
    EXPECT_EQ(found.join('\n').toStdString(), offered.join('\n').toStdString());
    // In key order, as the found ones.
    EXPECT_EQ(orphans.skipped.join('\n').toStdString(), skipped.join('\n').toStdString());
}

TEST_F(OrphansTest, TheNewestEntryOfAGroupDecidesAndUnreadableDatesCountNothing)
{
    // Thirty days alone would let the group through; the preference file changed an hour ago holds
    // back both.
    const QList<Item> recent {entry("Caches", "com.shop.app", 30 * 86400),
                              entry("Preferences", "com.shop.app.plist", 3600)};
    EXPECT_EQ(find(recent).skipped, QStringList({"com.shop.app: changed in the last 3 days"}));

    // The entry's own date counts, not that of what a link leads to.
    Item linked = entry("Caches", "com.link.app", 30 * 86400);
    // The file gives way to a link of the same name, so the item's path stays valid. Its target is
    // made during the test, and a date read through the link would be that one and not the 30 days
    // set below.
    QFile::remove(linked.path);
    makeFile("fresh", 1);
    ASSERT_TRUE(QFile::link(path("fresh"), linked.path));
    setModified(linked.path, now.toSecsSinceEpoch() - 30 * 86400);
    // An hour would be too recent, but the file is gone before the search. Without a date the
    // window cannot hold the group back, so it is offered.
    Item gone = entry("Caches", "com.gone.app", 3600);
    QFile::remove(gone.path);
    const auto orphans = find({linked, gone});
    EXPECT_TRUE(orphans.skipped.isEmpty());
    EXPECT_EQ(orphans.found.size(), 2);
}

TEST_F(OrphansTest, ARunningApplicationCountsAsKnown)
{
    const QString bundle = makeBundleWithID(path("Elsewhere/Runner.app"), "com.runner.main");
    makeDir("proc/4242");
    // The link imitates a process entry whose exe leads into the bundle. That alone makes the
    // bundle known: no installed application is passed to the search below.
    ASSERT_TRUE(QFile::link(bundle + "/Contents/MacOS/runner", path("proc/4242/exe")));
    const auto orphans = find({entry("Caches", "com.runner.main"), entry("Caches", "com.runner.other")});
    // Even the running application's own identifier gets the vendor reason, because that rule is
    // asked before the search for applications on this computer.
    EXPECT_EQ(orphans.skipped,
              QStringList({"com.runner.main: same vendor as an installed app",
                           "com.runner.other: same vendor as an installed app"}));
}

TEST_F(OrphansTest, KeysMadeBeforeTheClaimsGroupWhatTheyLeaveAsAFreshSearchWould)
{
    // Claims take an ancestor's own entries (com.b.c) or part of them (org.shop.tool), and a
    // key's only entry (net.gone.app); what they leave must group as if never listed with them.
    const QList<Item> listed {
        entry("Caches", "com.b.c"),
        entry("Application Support", "com.b.c.agent"),
        entry("Caches", "com.b.c.agent.x"),
        entry("Caches", "com.b.c-z"),
        entry("Preferences", "org.shop.tool.plist"),
        entry("Caches", "org.shop.tool"),
        entry("Caches", "org.shop.tool.helper"),
        entry("Caches", "net.gone.app"),
        entry("Caches", "net.gone.app.part"),
        entry("Logs", "com.b.c"), // a searched key in a folder that is not searched
    };
    const SurveyContext context(roots, now);
    // Made once from the full list and used for every set of claims below, though the items left
    // then differ.
    const OrphanKeys keys(keyReasons(listed, knownApps({}, context)));
    // The numbers are positions in `listed`. Taking 0 leaves com.b.c without a searched entry, so
    // com.b.c.agent must become the head of its group; taking 4 leaves org.shop.tool its entry at
    // 5, so that group keeps its head.
    const QList<std::pair<const char*, QList<qsizetype>>> claims {
        {"nothing", {}},
        {"an ancestor whole", {0}},
        {"part of an ancestor", {4}},
        {"an ancestor and a descendant", {0, 1, 7}},
        {"everything searched", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& [what, taken] : claims) {
        QList<Item> left;
        for (qsizetype at = 0; at < listed.size(); ++at) {
            if (!taken.contains(at))
                left.append(listed.at(at));
        }
        // The fresh search works out its keys from the remaining items alone and so gives the
        // measure for the prepared one.
        const auto fresh = find(left);
        const auto prepared = findOrphans(left, keys, context);
        EXPECT_EQ(prepared.found, fresh.found) << what;
        EXPECT_EQ(prepared.skipped, fresh.skipped) << what;
    }
    EXPECT_EQ(find({listed.at(1), listed.at(2)}).found.at(0).paths.size(), 2); // com.b.c.agent holds .x
}

TEST_F(OrphansTest, DatesAreReadOnlyForGroupsThatTheKeyReasonsMayLetThrough)
{
    const QList<InstalledApp> installed {installedWithID("com.acme.writer")};
    const QList<Item> candidates {
        entry("Caches", "com.apple.safari"), // never offered
        entry("Caches", "com.acme.paint"), // same vendor
        entry("Caches", "com.shop.app"),
        entry("Caches", "com.shop.app.cli"), // a tool label, but its ancestor may be offered
        entry("Caches", "com.tools.cli"),
    };
    const SurveyContext context(roots, now);
    // Two of the five paths remain. com.shop.app.cli is dated because its age counts for the group
    // of com.shop.app; com.tools.cli has no such ancestor, and its tool label settles it without a
    // date.
    EXPECT_EQ(pathsToDate(candidates, keyReasons(candidates, knownApps(installed, context))),
              QStringList({candidates.at(2).path, candidates.at(3).path}));

    // An id written with empty labels is asked of the registry without them.
    makeBundleWithID(path("Desktop/Other.app"), "com.Other.Tool");
    EXPECT_EQ(orphanExclusion("com.other.tool", "com.Other..Tool", {}, knownApps({}, context), context),
              std::optional<QString>("app found on this computer"));
}
