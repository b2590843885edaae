#include "engine/apps/Claim.h"
#include "SurveyFixture.h"
#include "engine/apps/Text.h"

#include <random>

using AppScanner::claim;
using AppScanner::Identity;
using AppScanner::Item;

namespace {

// An entry as the listing makes it, without the disk.
Item item(const QString& folder, const QString& stem)
{
    return {"/L/" + folder + "/" + stem, folder, stem, stem.toLower()};
}

struct Claimed {
    QList<QStringList> paths;
    QStringList left; // paths of the items still in the list
    QList<QStringList> byIdentifier;
};

QList<QStringList> pathsOf(const QList<AppScanner::Claimed>& claimed)
{
    QList<QStringList> paths;
    for (const AppScanner::Claimed& one : claimed)
        paths.append(one.paths);
    return paths;
}

// `home`: where ~/Library is; the entries made by item() lie outside it, so no vendor folder
// among them is listed.
Claimed run(const QList<Identity>& identities, QList<Item> items, QSet<QString>& nested,
            const QString& home = QStringLiteral("/L"))
{
    const QList<AppScanner::Claimed> result = claim(identities, items, nested, AppScanner::LibraryPlace(home));
    Claimed claimed {pathsOf(result), {}, {}};
    for (const AppScanner::Claimed& one : result)
        claimed.byIdentifier.append(one.byIdentifier);
    for (const Item& entry : items)
        claimed.left.append(entry.path);
    return claimed;
}

Claimed run(const QList<Identity>& identities, const QList<Item>& items, const QString& home = QStringLiteral("/L"))
{
    QSet<QString> nested;
    return run(identities, items, nested, home);
}

// The first pass as written: every entry against every identity, the strictly higher score wins.
Claimed plainFirstPass(const QList<Identity>& identities, const QList<Item>& items)
{
    Claimed claimed {QList<QStringList>(identities.size()), {}};
    QList<qsizetype> lengths;
    for (const Identity& identity : identities)
        lengths.append(AppScanner::Text::characterCount(identity.bundleID));
    for (const Item& entry : items) {
        qsizetype best = 0;
        qsizetype winner = -1;
        for (qsizetype at = 0; at < identities.size(); ++at) {
            const Identity& identity = identities.at(at);
            const qsizetype length = lengths.at(at);
            qsizetype score = 0;
            if (!identity.bundleID.isEmpty() && identity.bundleID == entry.key)
                score = 2000 + length;
            else if (!identity.bundleID.isEmpty() && identity.canOwnHelpers
                     && entry.stem.startsWith(identity.exactID + "."))
                score = 1000 + length;
            else if (entry.folder != "Containers" && entry.folder != "Group Containers"
                     && identity.names.contains(entry.key))
                score = 500;
            if (score > best) {
                best = score;
                winner = at;
            }
        }
        if (winner >= 0)
            claimed.paths[winner].append(entry.path);
        else
            claimed.left.append(entry.path);
    }
    return claimed;
}

} // namespace

TEST(ClaimScores, ExactBeatsHelperBeatsNameAndLongerIdentifiersWin)
{
    const QList<Identity> identities {
        Identity("com.foo.app", {"Foo"}),
        Identity("com.foo.app.pro", {"Foo Pro"}),
        Identity("", {"com.foo.app.agent", "Helper"}), // a name that looks like an identifier
        Identity("foo.bar", {"X"}), // two labels: no helpers; one character: no name
        Identity("com.Foo.Bar", {"Bar"}),
        Identity("com.foo.bar", {"Bar"}), // a second copy: never wins against the first
    };
    const struct {
        Item entry;
        int owner; // -1: stays
        bool byIdentifier; // won exactly or as a helper, not by name
    } table[] = {
        {item("Preferences", "com.foo.app"), 0, true}, // 2011
        {item("Saved Application State", "com.foo.app"), 0, true}, // 2011
        {item("LaunchAgents", "com.foo.app.agent"), 0, true}, // 1011 over the name's 500
        {item("Preferences/ByHost", "com.foo.app.ABC-123"), 0, true},
        {item("LaunchAgents", "com.foo.app.pro.agent"), 1, true}, // 1015 over 1011
        {item("Preferences", "com.foo.app.pro"), 1, true}, // 2015 over 1011
        {item("Application Support", "Foo"), 0, false}, // 500, the earlier name
        {item("Application Support", "foo pro"), 1, false},
        {item("Containers", "Foo"), -1, false}, // never by name in the sandbox folders
        {item("Group Containers", "helper"), -1, false},
        {item("Containers", "com.foo.app"), 0, true}, // by identifier there too
        {item("Caches", "foo.bar"), 3, true}, // exact with two labels
        {item("Caches", "foo.bar.agent"), -1, false}, // no helper of a two-label identifier
        {item("Caches", "x"), -1, false},
        {item("Preferences", "Com.Foo.Bar"), 4, true}, // exact ignores case, the first copy wins
        {item("LaunchAgents", "com.Foo.Bar.agent"), 4, true}, // helper as written
        {item("LaunchAgents", "com.foo.bar.agent"), 5, true}, // helper of the copy spelled that way
        {item("LaunchAgents", "COM.FOO.BAR.agent"), -1, false},
        {item("Caches", "bar"), 4, false}, // name tie: the earlier
        {item("Caches", "com.foo.appx"), -1, false}, // not a helper without the dot
    };
    QList<Item> items;
    for (const auto& row : table)
        items.append(row.entry);
    const Claimed claimed = run(identities, items);
    for (const auto& row : table) {
        for (qsizetype at = 0; at < identities.size(); ++at) {
            EXPECT_EQ(claimed.paths.at(at).contains(row.entry.path), at == row.owner)
                << row.entry.path.toStdString() << " " << at;
            EXPECT_EQ(claimed.byIdentifier.at(at).contains(row.entry.path), at == row.owner && row.byIdentifier)
                << row.entry.path.toStdString() << " " << at;
        }
        EXPECT_EQ(claimed.left.contains(row.entry.path), row.owner < 0) << row.entry.path.toStdString();
    }
    // Each list keeps the order of assignment; what stays keeps its order.
    EXPECT_EQ(claimed.paths.at(0).first(), "/L/Preferences/com.foo.app");
    EXPECT_EQ(claimed.left.first(), "/L/Containers/Foo");
}

TEST(ClaimScores, IdentitiesReadTheirNamesAndVendors)
{
    const Identity writer("com.Acme.Writer", {"Acme Writer", "W", "Writer", "Acme  Writer Pro", "Acme Writer"});
    EXPECT_EQ(writer.exactID, "com.Acme.Writer");
    EXPECT_EQ(writer.bundleID, "com.acme.writer");
    EXPECT_EQ(writer.names, QSet<QString>({"acme writer", "writer", "acme  writer pro"}));
    EXPECT_EQ(writer.vendors, QSet<QString>({"acme"}));
    EXPECT_TRUE(writer.canOwnHelpers);

    const Identity twoLabels("Foo.Bar", {"Big Foo", "e\u0301"}); // one character in two code points
    EXPECT_EQ(twoLabels.vendors, QSet<QString>({"big"}));
    EXPECT_EQ(twoLabels.names, QSet<QString>({"big foo"}));
    EXPECT_FALSE(twoLabels.canOwnHelpers);

    const Identity dots("com..acme.", {});
    EXPECT_EQ(dots.vendors, QSet<QString>());
    EXPECT_FALSE(dots.canOwnHelpers);
    EXPECT_EQ(Identity("", {"Solo"}).vendors, QSet<QString>());
}

// The first pass looks entries up by key, dotted prefix and name; it must pick the same
// winners as comparing every entry with every identity.
TEST(ClaimScores, TheIndexedPassAgreesWithThePlainLoop)
{
    std::mt19937 random(20240611);
    const QStringList labels {"com", "org", "acme", "Acme", "a", "b", "e\u0301", "\u00e9", "ee", "x1", "pro", "agent"};
    const QStringList folders {"Application Support", "Caches",     "Preferences",      "Preferences/ByHost",
                               "LaunchAgents",        "Containers", "Group Containers", "Cookies"};
    const auto pick = [&random](const QStringList& from) { return from.at(int(random() % from.size())); };
    const auto dotted = [&](int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(pick(labels));
        return parts.join('.');
    };
    QList<Identity> identities;
    for (int i = 0; i < 300; ++i) {
        const int kind = int(random() % 10);
        const QString id = kind == 0 ? QString() : dotted(2 + int(random() % 3));
        identities.append(Identity(id, {pick(labels) + (random() % 2 ? " " + pick(labels) : QString()), dotted(1)}));
    }
    QList<Item> items;
    for (int i = 0; i < 6000; ++i)
        items.append({QStringLiteral("/L/%1").arg(i), pick(folders), dotted(1 + int(random() % 5)), {}});
    for (Item& entry : items)
        entry.key = entry.stem.toLower();

    const Claimed plain = plainFirstPass(identities, items);
    const Claimed indexed = run(identities, items);
    EXPECT_EQ(indexed.paths, plain.paths);
    EXPECT_EQ(indexed.left, plain.left);
    qsizetype assigned = 0;
    for (const QStringList& paths : plain.paths)
        assigned += paths.size();
    EXPECT_GT(assigned, 1000); // the case is not trivially empty
    EXPECT_GT(plain.left.size(), 1000);
}

class ClaimTest : public SurveyFixture {
protected:
    QList<Item> vendorItems() const
    {
        return {{library("Application Support/Acme"), "Application Support", "Acme", "acme"},
                {library("Preferences/Acme"), "Preferences", "Acme", "acme"}, // not a vendor folder place
                {library("Caches/acme"), "Caches", "acme", "acme"},
                {library("Logs/acme"), "Logs", "acme", "acme"}};
    }
};

TEST_F(ClaimTest, VendorFoldersGiveTheChildrenThatCarryTheName)
{
    for (const char* child : {"Writer", "AcmeWriter", "Acme Writer 7", "Writer 2.1", "Writer Pro", ".Writer", "writer"})
        makeDir(QStringLiteral("Library/Application Support/Acme/") + child);
    makeDir("Library/Preferences/Acme/Writer");
    makeFile("Library/Caches/acme", 5); // a file has no children
    makeDir("Library/Logs/acme/Writer \u0663.\u0661"); // Arabic-Indic digits are numbers too

    const QList<Item> items = vendorItems();
    QSet<QString> nested;
    Claimed claimed = run({Identity("com.acme.writer", {"Acme Writer"})}, items, nested, home());
    const QString acme = library("Application Support/Acme/");
    EXPECT_EQ(claimed.paths.at(0),
              QStringList({acme + "Acme Writer 7", acme + "AcmeWriter", acme + "Writer", acme + "writer"}));
    EXPECT_EQ(claimed.left.size(), items.size()); // the vendor folders themselves stay
    EXPECT_EQ(nested, QSet<QString>(claimed.paths.at(0).begin(), claimed.paths.at(0).end()));

    nested.clear();
    claimed = run({Identity("com.acme.writer", {"Acme Writer", "Writer"})}, items, nested, home());
    EXPECT_EQ(claimed.paths.at(0),
              QStringList({acme + "Acme Writer 7", acme + "AcmeWriter", acme + "Writer", acme + "Writer 2.1",
                           acme + "writer", library("Logs/acme/Writer \u0663.\u0661")}));

    // Without the identifier's vendor word, only a name's first word leads into the folder.
    nested.clear();
    claimed = run({Identity("writer", {"Writer"})}, items, nested, home());
    EXPECT_TRUE(claimed.paths.at(0).isEmpty());
}

TEST_F(ClaimTest, ANestedEntryGoesToOneApplicationOfTheSurvey)
{
    makeDir("Library/Application Support/Acme/Writer");
    makeDir("Library/Application Support/Acme/Paint");
    const QList<Item> items = vendorItems();
    const QString acme = library("Application Support/Acme/");

    QSet<QString> nested;
    QList<Item> installedItems = items;
    const QList<QStringList> installed
        = pathsOf(claim({Identity("com.acme.writer", {"Writer"}), Identity("com.acme.writer2", {"Acme Writer"})},
                        installedItems, nested, AppScanner::LibraryPlace(home())));
    EXPECT_EQ(installed, QList<QStringList>({{acme + "Writer"}, {}})); // the earlier identity
    EXPECT_EQ(nested, QSet<QString>({acme + "Writer"}));

    // The later claim of the same survey: the gone Writer gets nothing, the gone Paint its folder.
    const QList<QStringList> gone
        = pathsOf(claim({Identity("com.acme.writer.old", {"Acme Writer"}), Identity("com.acme.paint", {"Acme Paint"})},
                        installedItems, nested, AppScanner::LibraryPlace(home())));
    EXPECT_EQ(gone, QList<QStringList>({{}, {acme + "Paint"}}));
    EXPECT_EQ(nested, QSet<QString>({acme + "Writer", acme + "Paint"}));
}

TEST_F(ClaimTest, AFolderHoldingAnAssignedEntryIsNotTakenWhole)
{
    const QList<Item> items {
        {library("Application Support/Acme"), "Application Support", "Acme", "acme"},
        {library("Application Support/Acme Tools"), "Application Support", "Acme Tools", "acme tools"}};
    QSet<QString> nested {library("Application Support/Acme/Writer")};
    const Claimed claimed
        = run({Identity("com.acme.old", {"Acme"}), Identity("", {"Acme Tools"})}, items, nested, home());
    EXPECT_EQ(claimed.paths, QList<QStringList>({{}, {library("Application Support/Acme Tools")}}));
    EXPECT_EQ(claimed.left, QStringList({library("Application Support/Acme")}));

    // Nothing handed in: a name takes the folder whole, as among installed applications.
    EXPECT_EQ(run({Identity("com.acme.old", {"Acme"})}, items, home()).paths.at(0),
              QStringList({library("Application Support/Acme")}));

    EXPECT_EQ(AppScanner::foldersHolding({"/a/b/c", "/a/b/d", "/a/x"}), QSet<QString>({"/a/b", "/a"}));
}

// A vendor folder that a name would win whole: the children other applications own decide
// whether it goes whole, and a folder linked out of ~/Library is never looked into.
TEST_F(ClaimTest, AFolderANameWouldWinGoesWholeOnlyWhenNobodyElseOwnsSomethingInside)
{
    makeDir("Library/Application Support/Acme/Writer");
    makeDir("Library/Application Support/Acme/Cache");
    makeDir("Documents/Acme/Paint");
    makeDir("Library/Caches");
    ASSERT_TRUE(QFile::link(path("Documents/Acme"), library("Caches/Acme")));
    const QList<Item> items {{library("Application Support/Acme"), "Application Support", "Acme", "acme"},
                             {library("Caches/Acme"), "Caches", "Acme", "acme"}};
    const QString acme = library("Application Support/Acme");
    const Identity acmeApp("com.acme.app", {"Acme"});
    const Identity writer("com.acme.writer", {"Acme Writer"});
    const Identity paint("com.acme.paint", {"Acme Paint"});
    const struct {
        const char* what;
        QList<Identity> identities;
        QList<QStringList> paths;
        QStringList left;
    } table[] = {
        {"another application's child keeps the folder out of the name's reach",
         {acmeApp, writer},
         {{library("Caches/Acme")}, {acme + "/Writer"}},
         {acme}},
        {"the same, whichever is listed first",
         {writer, acmeApp},
         {{acme + "/Writer"}, {library("Caches/Acme")}},
         {acme}},
        {"only the winner's own child inside: the folder goes whole, the child with it",
         {Identity("com.acme.app", {"Acme", "Acme Writer"})},
         {{acme, library("Caches/Acme")}},
         {}},
        {"a vendor folder linked out of ~/Library gives none of what it holds",
         {paint},
         {{}},
         {acme, library("Caches/Acme")}},
    };
    for (const auto& row : table) {
        QSet<QString> nested;
        const Claimed claimed = run(row.identities, items, nested, home());
        EXPECT_EQ(claimed.paths, row.paths) << row.what;
        EXPECT_EQ(claimed.left, row.left) << row.what;
        for (const QStringList& paths : row.paths) {
            for (const QString& path : paths)
                EXPECT_EQ(nested.contains(path), path.endsWith("/Writer")) << row.what << " " << path.toStdString();
        }
    }
}
