/*
 * Pins down the wording, order and tick rules of the Apps screen by calling its display functions
 * directly, with no store or widget in between. What a result depends on, such as the current
 * moment or the ticked paths, is passed in, so expected texts can be written out in full. The
 * leftover paths lie in the fake home because the details shorten it to `~`.
 */
#include "ui/screens/apps/AppsDisplay.h"
#include "support/FakeHome.h"

using namespace AppsDisplay;

namespace {

// The path comes from the name, and ticks are sets of paths, so apps in one list need different
// names.
AppInfo app(const QString& name, const QString& id, qint64 bytes, std::optional<QDateTime> updated = std::nullopt)
{
    AppInfo info;
    info.path = "/Applications/" + name + ".app";
    info.name = name;
    info.bundleID = id;
    info.bytes = bytes;
    info.updated = updated;
    return info;
}

QStringList names(const QList<AppInfo>& apps)
{
    QStringList result;
    for (const AppInfo& info : apps)
        result.append(info.name);
    return result;
}

// A fixed now keeps ages such as "5 min ago" independent of the clock.
const QDateTime kNow = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

} // namespace

class AppsDisplayTest : public FakeHome {};

TEST_F(AppsDisplayTest, SubtitleAndProgress)
{
    EXPECT_EQ(subtitle(0, 0, std::nullopt, false, kNow),
              "What every app really takes, counting its files in ~/Library");
    EXPECT_EQ(subtitle(1, 0, kNow.addSecs(-300), false, kNow),
              "1 app \u00b7 0 KB including their files in ~/Library \u00b7 scanned 5 min ago");
    // The fourth argument says that a scan is running, which drops the age from the text.
    EXPECT_EQ(subtitle(2, 1'500'000, kNow.addSecs(-300), true, kNow),
              "2 apps \u00b7 1.5 MB including their files in ~/Library");
    // The text counts the app being sized, so it shows sized + 1, held at found: 9 of 10 gives 10,
    // and 10 of 10 stays at 10 instead of 11.
    const std::tuple<int, int, QString> progressCases[] = {
        {0, 0, "Looking for apps\u2026"},  {10, 0, "Sizing 1 of 10\u2026"},     {10, 9, "Sizing 10 of 10\u2026"},
        {10, 10, "Sizing 10 of 10\u2026"}, {1234, 0, "Sizing 1 of 1234\u2026"},
    };
    for (const auto& [found, sized, text] : progressCases)
        EXPECT_EQ(progress(found, sized), text) << found << " " << sized;
}

TEST_F(AppsDisplayTest, LeftoverDetailsSummaryAndListHeight)
{
    AppLeftover one {"Tool", "com.tool", {path("Library/Caches/com.tool")}, 9000, kNow.addDays(-3)};
    EXPECT_EQ(leftoverDetail(one, kNow),
              "1 file left \u00b7 last seen installed 3 days ago \u00b7 ~/Library/Caches/com.tool");
    // 1128 days are 3 * 365 + 33, told as whole years.
    one.lastSeen = kNow.addDays(-1128);
    EXPECT_EQ(leftoverDetail(one, kNow),
              "1 file left \u00b7 last seen installed 3 years ago \u00b7 ~/Library/Caches/com.tool");
    // With several paths only the first is written out, and an ellipsis stands for the rest.
    AppLeftover three {"x", "x", {path("Library/a"), path("Library/b"), path("Library/c")}, 1, std::nullopt};
    EXPECT_EQ(leftoverDetail(three, kNow), "3 files left \u00b7 no matching app installed \u00b7 ~/Library/a, \u2026");
    EXPECT_EQ(leftoversSummary(1, 9000), "1 app \u00b7 9 KB");
    EXPECT_EQ(leftoversSummary(2, 0), "2 apps \u00b7 0 KB");
    // A row takes 37 with 1 between rows: 2 * 37 + 1 = 75 and 3 * 37 + 2 = 113. More than three
    // rows add no height.
    const std::pair<qsizetype, int> heights[] = {{1, 37}, {2, 75}, {3, 113}, {4, 113}, {40, 113}};
    for (const auto& [count, height] : heights)
        EXPECT_EQ(leftoversListHeight(count), height) << count;
}

TEST_F(AppsDisplayTest, RowsFilterAndSortStably)
{
    const QDateTime march = QDateTime(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);
    // Listed by falling size, so the size cases expect this order. Zeta and Alpha share a date,
    // and alpha and Beta have none, to show how ties come out.
    const QList<AppInfo> apps = {
        app("Zeta", "com.acme.zeta", 500, march),
        app("alpha", "com.acme.lower", 400, std::nullopt),
        app("Alpha Editor", "com.acme.editor", 300, march.addDays(1)),
        app("Alpha", "com.acme.upper", 200, march),
        app("Beta", "org.example.tool", 100, std::nullopt),
    };
    // Spaces and tabs around the query are ignored, a newline is not. "example" is found in Beta's
    // bundle ID. By name, alpha and Alpha tie regardless of case and keep the input order; by date
    // the newest comes first and undated apps last.
    const std::tuple<QString, AppSort, QStringList> cases[] = {
        {"", AppSort::size, {"Zeta", "alpha", "Alpha Editor", "Alpha", "Beta"}},
        {"  ALPHA\t", AppSort::size, {"alpha", "Alpha Editor", "Alpha"}},
        {"alpha\n", AppSort::size, {}},
        {"example", AppSort::size, {"Beta"}},
        {"", AppSort::name, {"alpha", "Alpha", "Alpha Editor", "Beta", "Zeta"}},
        {"", AppSort::updated, {"Alpha Editor", "Zeta", "Alpha", "alpha", "Beta"}},
    };
    for (const auto& [query, sort, expected] : cases)
        EXPECT_EQ(names(rows(apps, query, sort)), expected) << query.toStdString() << " " << int(sort);
    EXPECT_EQ(noMatch(" zz "), "No app matches \u201c zz \u201d");
}

TEST_F(AppsDisplayTest, TickAllCountsOnlyTickableShownRows)
{
    const AppInfo notes = app("Notes", "com.apple.Notes", 10);
    const AppInfo editor = app("Editor", "com.acme.editor", 20);
    const AppInfo viewer = app("Viewer", "com.acme.viewer", 30);
    const AppInfo hidden = app("Hidden", "com.acme.hidden", 40);
    // Notes cannot be ticked because of its Apple bundle ID, which leaves two tickable rows.
    // Hidden plays an app that is ticked but not shown.
    const QList<AppInfo> shown = {notes, editor, viewer};
    EXPECT_EQ(tickAllMark(shown, {}), CheckBox::Mark::off);
    EXPECT_EQ(tickAllMark(shown, {editor.path, hidden.path}), CheckBox::Mark::mixed);
    EXPECT_EQ(tickAllMark(shown, {editor.path, viewer.path}), CheckBox::Mark::on);
    // With no tickable row, none out of none counts as off, not on.
    EXPECT_EQ(tickAllMark({notes}, {}), CheckBox::Mark::off);

    // A press on a mixed box adds the missing tickable row, and the next press removes the shown
    // ones. The tick on Hidden survives both.
    const QSet<QString> ticked = tickAllPressed(shown, {editor.path, hidden.path});
    EXPECT_EQ(ticked, QSet<QString>({editor.path, viewer.path, hidden.path}));
    EXPECT_EQ(tickAllPressed(shown, ticked), QSet<QString>({hidden.path}));
    EXPECT_TRUE(tickAllPressed({notes}, {}).isEmpty());
}

TEST_F(AppsDisplayTest, FooterDetailAndLockHelp)
{
    EXPECT_EQ(footer(0, 0), "Select apps to uninstall them with their files");
    EXPECT_EQ(footer(1, 0), "1 selected \u00b7 0 KB");
    EXPECT_EQ(footer(1234, 1'400'000'000), "1234 selected \u00b7 1.4 GB");
    // Without a version, bundle ID or library bytes, each part is left out along with its
    // separator.
    AppInfo bare = app("Bare", "", 0);
    EXPECT_EQ(appDetail(bare), "");
    AppInfo full = app("Full", "com.acme.full", 0);
    full.version = "2.1";
    full.libraryBytes = 12'000;
    EXPECT_EQ(appDetail(full), "v2.1 \u00b7 com.acme.full \u00b7 12 KB in ~/Library");
    EXPECT_EQ(lockHelp(app("Notes", "com.apple.Notes", 0)), "Made by Apple. Brimwick leaves it alone.");
    EXPECT_EQ(lockHelp(app("Brimwick", "com.vantrell.brimwick", 0)), "Brimwick cannot uninstall itself");
    EXPECT_EQ(emptyTitle(false, false), "No apps scanned yet");
    EXPECT_EQ(emptyTitle(true, false), "No apps found");
    EXPECT_EQ(emptyTitle(true, true), "Looking for apps\u2026");
}

// The end of a scan is told with the subtitle, or the empty screen's title when none was found;
// a removal with the log's line for each application or leftovers it moved, unless something
// stayed: the notice tells that.
TEST_F(AppsDisplayTest, ResultsAreToldInTheScreensWordsAndTheLogs)
{
    EXPECT_EQ(scanFinished(0, 0, kNow, kNow), "Scan finished: No apps found");
    EXPECT_EQ(scanFinished(2, 1'500'000, kNow.addSecs(-300), kNow),
              "Scan finished: 2 apps \u00b7 1.5 MB including their files in ~/Library \u00b7 scanned 5 min ago");

    // The flag after the name tells an uninstalled app from leftovers and picks the opening words
    // of its line.
    const AppsStore::Removed editor {"Editor", true, 3, 12'000'000};
    const AppsStore::Removed gone {"Gone Tool", false, 1, 4'000};
    const std::tuple<QList<AppsStore::Removed>, bool, QString> removals[] = {
        {{editor}, true, "Uninstalled Editor: 3 items moved to Trash, 12 MB"},
        {{editor, gone},
         true,
         "Uninstalled Editor: 3 items moved to Trash, 12 MB\nLeftovers of Gone Tool: 1 item moved to Trash, 4 KB"},
        {{editor}, false, ""},
    };
    for (const auto& [removed, all, words] : removals)
        EXPECT_EQ(removedText(removed, all), words) << removed.size() << " " << all;
}
