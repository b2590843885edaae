/*
 * Checks the texts, order, marks, opacities and colours that the Clean screen shows, by calling
 * CleanDisplay's functions directly with hand-made tasks and sizes, so no widget, scan or disk is
 * involved. Sizes travel as a hash from task id to bytes, and the difference between a missing id
 * (not measured) and an entry of 0 (measured and empty) runs through many of the expectations.
 * Most tests walk a table of cases and stream something from the case into the failure message,
 * since the line number alone would not tell which row broke. Expected sizes are in decimal units,
 * so 1'500'000 bytes reads "1.5 MB".
 */
#include "ui/screens/clean/CleanDisplay.h"
#include "engine/disk/Duplicates.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace {

using Mark = CheckBox::Mark;
using Kind = CleanDisplay::Status::Kind;

// Puts the same text into the first two strings, so a test that expects a task's name in a
// sentence can simply look for its id. The tier defaults to safe because only the needs-care cases
// depend on it.
CleanupTask task(const char* id, RiskTier tier = RiskTier::safe)
{
    return {QString::fromLatin1(id),       QString::fromLatin1(id), {},
            QStringLiteral("trash.fill"),  TaskCategory::system,    tier,
            TaskKind::DirectoryContents {}};
}

// Reduces tasks to their ids in the order given, so one comparison checks both which tasks came
// back and how they are ordered.
QStringList ids(const QList<CleanupTask>& tasks)
{
    QStringList result;
    for (const CleanupTask& t : tasks)
        result.append(t.id);
    return result;
}

} // namespace

// Only tasks measured above 0 count for the mark, ticked or not.
TEST(CleanDisplay, TierMarkCountsOnlyMeasuredNonEmptyTasks)
{
    // The last two ids stand for the two ways of not counting: "empty" has a size of 0 below,
    // "unmeasured" has no entry at all.
    const QList<CleanupTask> tier {task("a"), task("b"), task("empty"), task("unmeasured")};
    const QHash<QString, qint64> sizes {{"a", 10}, {"b", 20}, {"empty", 0}};
    struct Case {
        const char* name;
        QHash<QString, qint64> sizes;
        QSet<QString> selected;
        Mark mark;
    };
    // With a and b as the only tasks that count, ticking one of the two gives mixed and both gives
    // on, whatever else is ticked. When nothing counts the mark must be off: a plain "all
    // non-empty tasks are ticked" test would be true for zero tasks and wrongly give on.
    const Case cases[] = {
        {"nothing ticked", sizes, {}, Mark::off},
        {"every non-empty task ticked", sizes, {"a", "b"}, Mark::on},
        {"only some ticked", sizes, {"a"}, Mark::mixed},
        {"a ticked empty task does not count", sizes, {"empty", "unmeasured"}, Mark::off},
        {"all ticked plus an empty one", sizes, {"a", "b", "empty"}, Mark::on},
        {"ticks in other tiers do not count", sizes, {"elsewhere"}, Mark::off},
        {"all tasks empty", {{"a", 0}, {"b", 0}}, {"a"}, Mark::off},
        {"nothing measured", {}, {}, Mark::off},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanDisplay::tierMark(tier, c.sizes, c.selected), c.mark) << c.name;
}

// While sizes arrive rows stay in catalog order; otherwise largest first, and equal sizes
// (not measured counts as 0) keep catalog order.
TEST(CleanDisplay, DisplayOrderIsCatalogOrderWhileScanningElseBySize)
{
    // Both ties are placed to expose a sort that is not stable: big stands before alsoBig at 900
    // each, and none (no entry) before zero (entry of 0). Neither pair may swap.
    const QList<CleanupTask> tier {task("small"), task("none"), task("big"), task("zero"), task("alsoBig")};
    const QHash<QString, qint64> sizes {{"small", 5}, {"big", 900}, {"zero", 0}, {"alsoBig", 900}};
    const QStringList catalog {"small", "none", "big", "zero", "alsoBig"};
    const QStringList bySize {"big", "alsoBig", "small", "none", "zero"};
    EXPECT_EQ(ids(CleanDisplay::sorted(tier, AppPhase::scanning, sizes)), catalog);
    for (AppPhase phase : {AppPhase::idle, AppPhase::review, AppPhase::cleaning, AppPhase::done})
        EXPECT_EQ(ids(CleanDisplay::sorted(tier, phase, sizes)), bySize) << int(phase);
}

// The subtitle changes its wording with the phase and adds the age of the last scan only where
// results are shown.
TEST(CleanDisplay, SubtitleFollowsThePhase)
{
    // A fixed time is passed in as the present, so the ages do not depend on the clock: 300 s
    // earlier gives "5 min ago", 7200 s earlier "2 h ago".
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Shared by all the cases, which replace only the phase and the last scan. The idle text
    // therefore has to ignore totals and counts that are filled in.
    CleanDisplay::Progress progress;
    progress.scannedCount = 3;
    progress.taskCount = 24;
    progress.scanningTaskName = QStringLiteral("Chrome caches");
    progress.totalJunk = 1'500'000;
    progress.foundCount = 7;
    struct Case {
        AppPhase phase;
        std::optional<QDateTime> lastScan;
        const char* text;
    };
    const Case cases[] = {
        {AppPhase::idle, now, "Caches, logs, build output and old SDKs that can go"},
        {AppPhase::scanning, now, "Scanning 3 of 24: Chrome caches"},
        {AppPhase::review, now.addSecs(-300), "1.5 MB in 7 places \u00b7 from your last scan, 5 min ago"},
        {AppPhase::cleaning, now.addSecs(-7200), "1.5 MB in 7 places \u00b7 from your last scan, 2 h ago"},
        {AppPhase::done, std::nullopt, "1.5 MB in 7 places"},
    };
    for (const Case& c : cases) {
        progress.phase = c.phase;
        progress.lastScan = c.lastScan;
        EXPECT_EQ(CleanDisplay::subtitle(progress, now), QString::fromUtf8(c.text)) << int(c.phase);
    }

    // The loop leaves its last values behind, so each field this check depends on is set again.
    // With no last scan the age part is dropped, and zero results still give the full wording.
    progress.phase = AppPhase::review;
    progress.lastScan.reset();
    progress.totalJunk = 0;
    progress.foundCount = 0;
    EXPECT_EQ(CleanDisplay::subtitle(progress, now), "0 KB in 0 places");
}

// "Found" places are the tasks measured above 0, so the subtitle's count leaves empty ones out.
TEST(CleanDisplay, FoundAndNeedsCare)
{
    const QList<CleanupTask> tasks {task("s1"), task("s2"), task("a1", RiskTier::aggressive),
                                    task("n1", RiskTier::nuclear)};
    // s1 is measured at 0 and a1 has no entry, so both drop out; the other two keep their catalog
    // order, although n1 is smaller than s2.
    EXPECT_EQ(ids(CleanDisplay::found(tasks, {{"s1", 0}, {"s2", 4}, {"n1", 1}})), (QStringList {"s2", "n1"}));

    struct Case {
        QSet<QString> selected;
        bool needsCare;
    };
    // One ticked task outside the safe tier is enough, even next to a safe one. An id that matches
    // no task is ignored, and sizes play no part as they are not passed.
    const Case cases[] = {
        {{}, false}, {{"s1", "s2"}, false}, {{"s1", "a1"}, true}, {{"n1"}, true}, {{"not-in-catalog"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanDisplay::needsCare(tasks, c.selected), c.needsCare)
            << QStringList(c.selected.values()).join(',').toStdString();
}

TEST(CleanDisplay, HeaderAndFooterTexts)
{
    // The flag wins over the number: 5'000 bytes are passed and still a dash is shown.
    EXPECT_EQ(CleanDisplay::tierTotal(false, 5'000), "\u2014");
    EXPECT_EQ(CleanDisplay::tierTotal(true, 0), "0 KB");
    EXPECT_EQ(CleanDisplay::tierTotal(true, 2'500'000), "2.5 MB");
    EXPECT_EQ(CleanDisplay::scanButtonTitle(false), "Scan this computer");
    EXPECT_EQ(CleanDisplay::scanButtonTitle(true), "Scan again");
    // Takes both a cleared flag and a count of at least 1; a set flag disables it even when the
    // count is 1.
    EXPECT_TRUE(CleanDisplay::safePartEnabled(false, 1));
    EXPECT_FALSE(CleanDisplay::safePartEnabled(false, 0));
    EXPECT_FALSE(CleanDisplay::safePartEnabled(true, 1));

    struct Case {
        AppPhase phase;
        qsizetype ticked;
        qint64 junk;
        const char* status;
        const char* button;
    };
    // The number ticked, not the size, decides between the plain "Clean" and a title with a size,
    // so one ticked task of 0 bytes gives "Clean 0 KB". Cleaning replaces the footer status, but
    // the button title does not take the phase and keeps its size.
    const Case cases[] = {
        {AppPhase::review, 0, 0, "Tick what you want to clean", "Clean"},
        {AppPhase::review, 2, 3'400'000, "2 ticked \u00b7 3.4 MB", "Clean 3.4 MB"},
        {AppPhase::done, 1, 0, "1 ticked \u00b7 0 KB", "Clean 0 KB"},
        {AppPhase::cleaning, 2, 3'400'000, "Cleaning\u2026", "Clean 3.4 MB"},
        {AppPhase::review, 1234, 1, "1234 ticked \u00b7 1 byte", "Clean 1 byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanDisplay::footerStatus(c.phase, c.ticked, c.junk), QString::fromUtf8(c.status));
        EXPECT_EQ(CleanDisplay::cleanButtonTitle(c.ticked, c.junk), QString::fromUtf8(c.button));
    }
}

// A measured-empty row fades unless it carries a run status; an unmeasured row stays opaque;
// only a row of at least 1 byte can be ticked, so only its box is drawn in full.
TEST(CleanDisplay, RowOpacityRules)
{
    struct Case {
        const char* name;
        bool sized;
        qint64 size;
        bool hasRunStatus;
        qreal row;
        qreal box;
        bool hover;
    };
    // Box opacity and hover depend on the size alone, so the first three cases share them while
    // their row opacity differs.
    const Case cases[] = {
        {"measured 0 bytes", true, 0, false, 0.5, 0.3, false},
        {"cleaned down to 0 bytes", true, 0, true, 1.0, 0.3, false},
        {"not measured", false, 0, false, 1.0, 0.3, false},
        {"measured 1 byte", true, 1, false, 1.0, 1.0, true},
        {"measured, cleaning", true, 4'000, true, 1.0, 1.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanDisplay::rowOpacity(c.sized, c.size, c.hasRunStatus), c.row) << c.name;
        EXPECT_EQ(CleanDisplay::checkBoxOpacity(c.size), c.box) << c.name;
        EXPECT_EQ(CleanDisplay::highlightsOnHover(c.size), c.hover) << c.name;
    }
    // Having an entry is what counts, not its value: 0 is a measured size.
    EXPECT_TRUE(CleanDisplay::isSized(task("a"), {{"a", 0}}));
    EXPECT_FALSE(CleanDisplay::isSized(task("a"), {{"b", 10}}));
}

TEST(CleanDisplay, StatusShowsTheRunFirstThenTheSize)
{
    struct Case {
        const char* name;
        std::optional<TaskRunStatus> run;
        bool sized;
        qint64 size;
        Kind kind;
        QString text;
        QColor color;
    };
    // The run cases carry sizes that must not show: a run that freed nothing says "Freed 0 KB"
    // despite a size of 500. A failure passes its message through unchanged, and running has an
    // empty text, so only its kind tells it apart.
    const Case cases[] = {
        {"freed", TaskRunStatus::done(1'200'000), true, 0, Kind::freed, "Freed 1.2 MB", Theme::green},
        {"freed nothing", TaskRunStatus::done(0), true, 500, Kind::freed, "Freed 0 KB", Theme::green},
        {"failed", TaskRunStatus::failed("npm cache clean --force EACCES"), true, 500, Kind::failed,
         "npm cache clean --force EACCES", Theme::red},
        {"running", TaskRunStatus::running(), true, 500, Kind::running, "", Theme::textTertiary},
        {"pending", TaskRunStatus::pending(), true, 500, Kind::waiting, "Waiting", Theme::textTertiary},
        {"not measured", std::nullopt, false, 0, Kind::size, "\u2014", Theme::textTertiary},
        {"measured empty", std::nullopt, true, 0, Kind::size, "0 KB", Theme::textTertiary},
        {"measured", std::nullopt, true, 3'000, Kind::size, "3 KB", Theme::textPrimary},
    };
    for (const Case& c : cases) {
        const CleanDisplay::Status status = CleanDisplay::status(c.run, c.sized, c.size);
        EXPECT_EQ(status.kind, c.kind) << c.name;
        EXPECT_EQ(status.text, c.text) << c.name;
        EXPECT_EQ(status.color, c.color) << c.name;
    }
}

TEST(CleanDisplay, OwnFilesRowsShowADashUntilThereIsData)
{
    EXPECT_EQ(CleanDisplay::largeFilesSubtitle(500'000'000), "Your own files over 500 MB: look through them first");
    EXPECT_EQ(CleanDisplay::largeFilesValue(false, 0), "\u2014");
    EXPECT_EQ(CleanDisplay::largeFilesValue(true, 0), "0 KB");
    EXPECT_EQ(CleanDisplay::largeFilesValue(true, 2'000'000'000), "2 GB");

    const LargeFile copy {QStringLiteral("/a"), 300'000, {}};
    const DuplicateGroup pair {QStringLiteral("x"), {copy, copy}};
    const DuplicateGroup triple {QStringLiteral("y"), {copy, copy, copy}};
    // A group is passed in although the flag is false, so the dash has to come from the flag and
    // not from an empty list.
    EXPECT_EQ(CleanDisplay::duplicatesValue(false, {pair}), "\u2014");
    EXPECT_EQ(CleanDisplay::duplicatesValue(true, {}), "0 KB");
    // One copy of each group is left out of the sum: 1 × 300'000 for the pair plus 2 × 300'000 for
    // the triple is 900 KB, where counting all five copies would give 1.5 MB.
    EXPECT_EQ(CleanDisplay::duplicatesValue(true, {pair, triple}), "900 KB");
}

// The end of a scan is told with what the subtitle starts with; the end of a clean with the
// banner's freed total, then each failed task in catalog order with the message its row shows.
TEST(CleanDisplay, ResultsAreToldInTheScreensWords)
{
    EXPECT_EQ(CleanDisplay::scanFinished(100'700'000, 3), "Scan finished: 100.7 MB in 3 places");
    EXPECT_EQ(CleanDisplay::foundText(0, 0), "0 KB in 0 places");

    const QList<CleanupTask> tasks {task("caches"), task("npm"), task("logs"), task("xcode")};
    struct Case {
        const char* name;
        qint64 freed;
        QHash<QString, TaskRunStatus> runs;
        QString words;
    };
    // The runs are in a hash, which has no dependable order, so npm before xcode can only come
    // from the task list. Tasks that succeeded or have no run add no words of their own.
    const Case cases[] = {
        {"all freed", 8'000'000, {{"caches", TaskRunStatus::done(8'000'000)}}, "Freed 8 MB"},
        {"two failed",
         2'000'000,
         {{"xcode", TaskRunStatus::failed("xcrun: not found")},
          {"caches", TaskRunStatus::done(2'000'000)},
          {"npm", TaskRunStatus::failed("npm cache clean --force EACCES")}},
         "Freed 2 MB, npm, npm cache clean --force EACCES, xcode, xcrun: not found"},
        {"nothing freed", 0, {{"logs", TaskRunStatus::failed("denied")}}, "Freed 0 KB, logs, denied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanDisplay::cleanResult(c.freed, tasks, c.runs), c.words) << c.name;
}
