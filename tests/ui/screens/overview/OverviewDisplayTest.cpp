/*
 * Checks the texts, colours, counts and layout figures of the overview screen as results of static
 * functions, so no state, store or window is built. Small builders make the disk index, app and
 * battery values, and many tests run a table of cases through one function and print the input
 * that failed. Several tables sit on both sides of a limit, so moving a threshold shows up here. A
 * dash stands for a figure that is not there, which is kept apart from a measured zero, shown as
 * "0 KB".
 */
#include "ui/screens/overview/OverviewDisplay.h"
#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/screens/overview/AISummary.h"
#include "ui/screens/overview/Insights.h"
#include "ui/screens/overview/MonitorSummary.h"
#include "ui/screens/overview/OverviewView.h"
#include "ui/screens/overview/SpaceCard.h"

#include <gtest/gtest.h>

namespace {

const QString dash = QStringLiteral("\u2014");

// Values are placed by position, so their order is that of the index's kinds, and the list must
// not be longer than that array, which is subscripted without a check. Kinds past the end of the
// list keep their default.
DiskIndex indexWith(const QList<qint64>& kindBytes, const QList<LargeFile>& largeFiles = {})
{
    DiskIndex index;
    for (qsizetype i = 0; i < kindBytes.size(); ++i)
        index.kinds[std::size_t(i)].bytes = kindBytes.at(i);
    index.largeFiles = largeFiles;
    return index;
}

AppInfo app(const QString& name, qint64 bytes)
{
    AppInfo info;
    info.path = QStringLiteral("/a/") + name + QStringLiteral(".app");
    info.name = name;
    info.bytes = bytes;
    return info;
}

SystemProbe::Battery battery(int percent, bool charging, bool onBattery)
{
    SystemProbe::Battery reading;
    reading.percent = percent;
    reading.isCharging = charging;
    reading.onBattery = onBattery;
    return reading;
}

QStringList titles(const QList<Insights::Entry>& entries)
{
    QStringList result;
    for (const Insights::Entry& entry : entries)
        result.append(entry.title);
    return result;
}

} // namespace

TEST(OverviewInsights, RowCountFollowsTheHeight)
{
    // Three rows come at 789, and each further 34 points add one: 823, 857 and 891, where six is
    // the limit. There is no step of one or two rows, and 822.9 shows that part of a row does not
    // count.
    const struct {
        double height;
        int rows;
    } cases[] = {{686, 0}, {788, 0}, {789, 3}, {822.9, 3}, {823, 4}, {857, 5}, {891, 6}, {2000, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(OverviewView::insightRows(c.height), c.rows) << c.height;
    // The same 34 points per row are in the height: 59 + 3 × 34 = 161 and 59 + 6 × 34 = 263.
    EXPECT_EQ(Insights::heightFor(3), 161);
    EXPECT_EQ(Insights::heightFor(6), 263);
}

TEST(OverviewInsights, PlacesDropEmptyKindsAndKeepKindOrderAmongEqualSizes)
{
    // media, apps, documents, downloads, caches, developer, mail, other
    const QList<Insights::Entry> places = Insights::places(indexWith({0, 10, 50, 50, -1, 70, 0, 0}));
    // The sizes run 70, 50, 50, 10. Documents and downloads tie at 50 and keep their kind order,
    // so a sort that shuffles equal sizes would fail here. The -1 of caches is dropped like a
    // zero.
    EXPECT_EQ(titles(places), QStringList({"Developer", "Documents", "Downloads", "Apps"}));
    // The id is the kind's position in the index, counted from 0.
    EXPECT_EQ(places.first().id, "5");
    EXPECT_TRUE(Insights::places(indexWith({0, 0, 0, 0, 0, 0, 0, 0})).isEmpty());
    EXPECT_TRUE(Insights::places(std::nullopt).isEmpty());
}

TEST(OverviewInsights, FilesAreTitledByTheirLastPathComponent)
{
    const QList<LargeFile> files {{"/home/u/Downloads/disk image.iso", 900'000'000, {}},
                                  {"/home/u/Movies/a\nb.mov", 450'000'000, {}}};
    const QList<Insights::Entry> entries = Insights::largestFiles(indexWith({}, files));
    // The space and the line break stay in the title as they are; only the directories are cut
    // off.
    EXPECT_EQ(titles(entries), QStringList({"disk image.iso", "a\nb.mov"}));
    EXPECT_EQ(entries.first().id, "/home/u/Downloads/disk image.iso");
    // A share is measured against the largest entry: 900 of 900 is 1, and 450 of 900 is one half.
    EXPECT_DOUBLE_EQ(Insights::share(entries.at(0).bytes, entries), 1.0);
    EXPECT_DOUBLE_EQ(Insights::share(entries.at(1).bytes, entries), 0.5);
    EXPECT_TRUE(Insights::largestFiles(std::nullopt).isEmpty());
}

TEST(OverviewInsights, AppsOfZeroBytesKeepEmptyBars)
{
    const QList<AppInfo> apps {app("Z", 0), app("Y", 0)};
    const QList<Insights::Entry> entries = Insights::largestApps(apps);
    ASSERT_EQ(titles(entries), QStringList({"Z", "Y"}));
    for (const Insights::Entry& entry : entries) {
        // The largest entry is zero here, so the share has to be 0 and not the result of 0 / 0.
        EXPECT_DOUBLE_EQ(Insights::share(entry.bytes, entries), 0.0);
        EXPECT_EQ(Format::bytes(entry.bytes), "0 KB");
    }
}

TEST(OverviewInsights, EmptyTexts)
{
    EXPECT_EQ(Insights::placesEmpty(false), "Scan this computer to see where the space went.");
    EXPECT_EQ(Insights::placesEmpty(true), "Measuring the disk\u2026");
    // The first flag says that a survey has finished, the second that one is running. The running
    // one decides, so a repeat survey does not claim that no apps were found.
    EXPECT_EQ(Insights::appsEmpty(false, false), "Scan this computer to size your apps.");
    EXPECT_EQ(Insights::appsEmpty(false, true), "Sizing apps\u2026");
    EXPECT_EQ(Insights::appsEmpty(true, true), "Sizing apps\u2026");
    EXPECT_EQ(Insights::appsEmpty(true, false), "No apps found") << "a survey that found none says so";
    EXPECT_EQ(Insights::filesEmpty(false), "Scan this computer to find large files.");
    EXPECT_EQ(Insights::filesEmpty(true), "No file over 100 MB.");
}

TEST(OverviewSpaceCard, FreeFractionAndBadge)
{
    // Below 5 % free reads "Full", and from 5 % to just under 10 % "Nearly full": 499 of 10,000 is
    // 4.99 %, 5 of 100 is exactly 5 %, and 10 of 100 has no badge. A total of zero counts as all
    // free, so a volume without figures raises no alarm.
    const struct {
        qint64 free;
        qint64 total;
        std::optional<QString> badge;
    } cases[] = {
        {0, 0, std::nullopt},  {10, 100, std::nullopt}, {5, 100, "Nearly full"},
        {499, 10'000, "Full"}, {0, 100, "Full"},        {99, 1000, "Nearly full"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewDisplay::fullBadge(SpaceCard::freeFraction(c.free, c.total)), c.badge) << c.free;
    EXPECT_DOUBLE_EQ(SpaceCard::freeFraction(0, 0), 1.0);
}

TEST(OverviewSpaceCard, SegmentsInDrawingOrder)
{
    // The arguments are free bytes, used bytes and junk per tier. Junk is part of the used space,
    // so the first segment is 600 - 150 = 450 and the five add up to 1000. A tier without junk
    // keeps its segment, with value 0.
    const QList<StackedBar::Segment> segments = SpaceCard::segments(400, 600, {100, 50, 0});
    ASSERT_EQ(segments.size(), 5);
    const QStringList ids {"used", "Safe to clean", "Review first", "Handle with care", "free"};
    const QList<double> values {450, 100, 50, 0, 400};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(segments.at(i).id, ids.at(i));
        EXPECT_DOUBLE_EQ(segments.at(i).value, values.at(i));
    }
    EXPECT_EQ(segments.at(0).color, Theme::accent);
    EXPECT_EQ(segments.at(1).color, Theme::green);
}

TEST(OverviewSpaceCard, JunkLargerThanTheUsedSpace)
{
    // Taking 300 of junk from 100 used would give -200; the segment and the figure are held at 0.
    const QList<StackedBar::Segment> segments = SpaceCard::segments(900, 100, {300, 0, 0});
    EXPECT_DOUBLE_EQ(segments.first().value, 0);
    EXPECT_EQ(Format::bytes(SpaceCard::used(100, 300)), "0 KB");
}

TEST(OverviewCleaning, TextsBeforeAndAfterAScan)
{
    // Before a scan the dash wins even when a byte count is at hand; after one, zero is a real
    // result.
    EXPECT_EQ(OverviewDisplay::scanned(false, 5000), dash);
    EXPECT_EQ(OverviewDisplay::scanned(true, 0), "0 KB");
    EXPECT_EQ(OverviewDisplay::places(1), "1 place");
    EXPECT_EQ(OverviewDisplay::places(0), "0 places");
    EXPECT_EQ(OverviewDisplay::places(3), "3 places");
    EXPECT_EQ(OverviewDisplay::reviewButtonTitle(true, 0), "Review and clean 0 KB");
    EXPECT_EQ(OverviewDisplay::reviewButtonTitle(false, 0), "Scan this computer");
    EXPECT_EQ(OverviewDisplay::scanAllTitle(false), "Scan this computer");
    EXPECT_EQ(OverviewDisplay::scanAllTitle(true), "Scan again");
    EXPECT_EQ(OverviewDisplay::tierLook(RiskTier::aggressive).rowTitle, "Review before cleaning");
    EXPECT_EQ(OverviewDisplay::tierLook(RiskTier::nuclear).color, Theme::red);
}

TEST(OverviewCleaning, PlacesCountOnlyTasksMeasuredAboveZero)
{
    QList<CleanupTask> tasks;
    for (const char* id : {"a", "b", "c"}) {
        CleanupTask task;
        task.id = id;
        tasks.append(task);
    }
    // Task a counts with its 1 byte, b has 0, and c has no measurement, which is treated like
    // zero.
    EXPECT_EQ(OverviewDisplay::found(tasks, {{"a", 1}, {"b", 0}}), 1);
    EXPECT_EQ(OverviewDisplay::found(tasks, {}), 0);
}

TEST(OverviewFrame, Subtitle)
{
    // The current time is passed in, so the age does not depend on the clock: 7200 seconds earlier
    // is 2 h.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    EXPECT_EQ(OverviewDisplay::subtitle("Box", "Startup disk", std::nullopt, now),
              "Box \u00B7 Startup disk \u00B7 not scanned yet");
    EXPECT_EQ(OverviewDisplay::subtitle("Box", "home", now.addSecs(-7200), now),
              "Box \u00B7 home \u00B7 last scan 2 h ago");

    // A name from the command line comes before the machine's own, and a fixed text stands in when
    // there is neither.
    const struct {
        std::optional<QString> commandLine;
        std::optional<QString> machine;
        QString shown;
    } cases[] = {
        {"Test Box", "host", "Test Box"},
        {std::nullopt, "host", "host"},
        {std::nullopt, std::nullopt, "This Computer"},
        {std::nullopt, "", "This Computer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewDisplay::machineName(c.commandLine, c.machine), c.shown);
}

TEST(OverviewFrame, BusyLabelAndScanAllButton)
{
    // A catalog scan shows its current item even while the disk is being measured; in review the
    // measuring has its own text. Cleaning gives no text here but still keeps the button off.
    const struct {
        AppPhase phase;
        bool measuring;
        std::optional<QString> busy;
        bool enabled;
    } cases[] = {
        {AppPhase::idle, false, std::nullopt, true},      {AppPhase::review, true, "Measuring the disk\u2026", false},
        {AppPhase::scanning, true, "Caches", false},      {AppPhase::scanning, false, "Caches", false},
        {AppPhase::cleaning, false, std::nullopt, false}, {AppPhase::done, false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverviewDisplay::busyText(c.phase, "Caches", c.measuring), c.busy);
        EXPECT_EQ(OverviewDisplay::scanAllEnabled(c.phase, c.measuring), c.enabled);
    }
}

TEST(OverviewTiles, LargeFiles)
{
    const QList<LargeFile> files {{"/h/a.iso", 900'000'000, {}}, {"/h/b.mov", 600'000'000, {}}};
    const DiskIndex withFiles = indexWith({}, files);
    // No index gives the dash. Files over the threshold give their sum and count, here 900 + 600
    // MB = 1.5 GB. With none over it, the largest indexed file is shown, or "None" when the index
    // has no files.
    const struct {
        std::optional<DiskIndex> index;
        QList<LargeFile> overThreshold;
        qint64 bytes;
        OverviewDisplay::TileTexts texts;
    } cases[] = {
        {std::nullopt, {}, 0, {dash, "Not measured yet"}},
        {withFiles, files, 1'500'000'000, {"1.5 GB", "2 over 500 MB"}},
        {DiskIndex {}, {}, 0, {"None", "No file over 100 MB"}},
        {withFiles, {}, 0, {"900 MB", "Largest file; none over 500 MB"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewDisplay::largeFiles(c.index, c.overThreshold, c.bytes, 500'000'000), c.texts);
}

TEST(OverviewTiles, CountsApplicationsAndTrash)
{
    EXPECT_EQ(OverviewDisplay::cleanedAllTime(0, 1).detail, "1 clean-up");
    EXPECT_EQ(OverviewDisplay::cleanedAllTime(0, 0), OverviewDisplay::TileTexts({"0 KB", "0 clean-ups"}));

    const QList<AppInfo> apps {app("Big", 2'000'000)};
    EXPECT_EQ(OverviewDisplay::applications({}, false, false), OverviewDisplay::TileTexts({dash, "Not scanned yet"}));
    EXPECT_EQ(OverviewDisplay::applications({}, false, true).detail, "Sizing apps\u2026");
    EXPECT_EQ(OverviewDisplay::applications({}, true, false), OverviewDisplay::TileTexts({"0", "No apps found"}));
    EXPECT_EQ(OverviewDisplay::applications({}, true, true).detail, "Sizing apps\u2026");
    // An earlier list stays while a survey runs: its count waits, its largest shows.
    EXPECT_EQ(OverviewDisplay::applications(apps, false, true),
              OverviewDisplay::TileTexts({dash, "Largest: Big (2 MB)"}));

    // The size under "trash" is used only after a scan, and a scan without that entry reads as
    // zero.
    EXPECT_EQ(OverviewDisplay::trash(false, {{"trash", 5000}}).value, dash);
    EXPECT_EQ(OverviewDisplay::trash(true, {}).value, "0 KB");
    EXPECT_EQ(OverviewDisplay::trash(true, {{"trash", 5000}}).value, "5 KB");
}

TEST(OverviewMonitorCard, Advice)
{
    using P = SystemProbe::Pressure;
    const QString low = "You are low on disk space";
    const QString pressure = "Memory is under pressure";
    const QString well = "This computer is running well";
    // The disk is asked before memory: 99 of 1000 free gives the disk message even at critical
    // pressure. Warning and critical share one memory message.
    const struct {
        qint64 free;
        qint64 total;
        P level;
        QString title;
    } cases[] = {
        {100, 1000, P::warning, pressure}, // exactly 10 % is not low
        {99, 1000, P::critical, low},      {99, 1000, P::normal, low},
        {500, 1000, P::warning, pressure}, {500, 1000, P::critical, pressure},
        {500, 1000, P::normal, well},      {0, 0, P::normal, well}, // no total: the disk rule is skipped
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorSummary::message(c.free, c.total, c.level).title, c.title) << c.free << " " << c.total;
}

TEST(OverviewMonitorCard, Readings)
{
    using P = SystemProbe::Pressure;
    const MonitorSummary::Reading cpu = MonitorSummary::cpuReading(0.234, 8, {});
    EXPECT_EQ(cpu.value, "23%");
    // A reading without load averages is written as 0.0; otherwise the first of the three is shown
    // with one decimal.
    EXPECT_EQ(cpu.caption, "8 cores \u00B7 load 0.0");
    const std::array<double, 3> load {2.345, 1, 1};
    EXPECT_EQ(MonitorSummary::cpuReading(0, 8, load).caption, "8 cores \u00B7 load 2.3");

    const MonitorSummary::Reading warning = MonitorSummary::memoryReading(2048, 1024, P::warning);
    EXPECT_EQ(warning.color, Theme::amber);
    // captionKept counts the characters at the end of the caption that must survive shortening,
    // here the separator and the word after it.
    EXPECT_EQ(warning.caption.right(warning.captionKept), QStringLiteral(" \u00B7 warning"))
        << "the pressure stays when the line is cut";
    EXPECT_DOUBLE_EQ(*warning.meter, 2.0); // the kit's meter draws it full
    const MonitorSummary::Reading critical = MonitorSummary::memoryReading(0, 0, P::critical);
    EXPECT_EQ(critical.color, Theme::red);
    EXPECT_TRUE(critical.caption.endsWith("critical"));
    EXPECT_EQ(critical.value, "0 KB");
    EXPECT_EQ(MonitorSummary::memoryReading(1, 1, P::normal).color, Theme::accent);

    // Charging is asked before onBattery, so a reading with both flags set says "Charging".
    const SystemProbe::Battery both = battery(75, true, true);
    EXPECT_EQ(MonitorSummary::batteryReading(both).caption, "Charging");
    EXPECT_EQ(MonitorSummary::batteryReading(both).value, "75%");
    EXPECT_EQ(MonitorSummary::batteryReading(battery(40, false, true)).caption, "On battery");
    EXPECT_EQ(MonitorSummary::batteryReading(battery(100, false, false)).caption, "Plugged in");
    const MonitorSummary::Reading none = MonitorSummary::batteryReading(std::nullopt);
    EXPECT_EQ(none.icon, "powerplug");
    EXPECT_EQ(none.value, dash);
    EXPECT_EQ(none.caption, "No battery");
    EXPECT_FALSE(none.meter);

    EXPECT_EQ(MonitorSummary::healthBadge(MonitorStore::Health::fair).text, "Fair");
}

TEST(OverviewAICard, Names)
{
    // Up to three names are listed and the rest become a number: five names leave "+2".
    const struct {
        QStringList names;
        QString text;
    } cases[] = {
        {{}, "None"},
        {{"Ollama"}, "Ollama"},
        {{"A", "B", "C"}, "A, B, C"},
        {{"A", "B", "C", "D"}, "A, B, C +1"},
        {{"A", "B", "C", "D", "E"}, "A, B, C +2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AISummary::names(c.names, "None"), c.text);
}

TEST(OverviewAICard, Rows)
{
    // The first flag is a running scan, the second a finished one. During a repeat scan the text
    // says "Sizing…", but the earlier total stays beside it.
    EXPECT_EQ(AISummary::diskRow(false, false, {}, 0), AISummary::Row({"Not scanned yet", dash}));
    EXPECT_EQ(AISummary::diskRow(true, true, {"Ollama"}, 5000), AISummary::Row({"Sizing\u2026", "5 KB"}));
    EXPECT_EQ(AISummary::diskRow(false, true, {}, 0), AISummary::Row({"No AI tools found", "0 KB"}));
    EXPECT_EQ(AISummary::memoryRow({}, 0), AISummary::Row({"None running", "0 KB"}));
    EXPECT_EQ(AISummary::serversRow({"Ollama :11434"}), AISummary::Row({"Ollama :11434", "1"}));
    // Zero is a reading and gets a badge; a missing reading gets none.
    EXPECT_EQ(AISummary::gpuBadge(0.0), "GPU 0%");
    EXPECT_EQ(AISummary::gpuBadge(std::nullopt), std::nullopt);
}

// The end of the catalog scan is told with the space card's line.
TEST(OverviewSpaceCard, TheScansEndIsToldWithWhatCouldBeCleared)
{
    // Sizes are in decimal units, so 100,700,000 bytes are 100.7 MB.
    const std::pair<qint64, const char*> cases[] = {
        {100'700'000, "Scan finished: 100.7 MB could be cleared"},
        {0, "Scan finished: 0 KB could be cleared"},
    };
    for (const auto& [junk, words] : cases)
        EXPECT_EQ(OverviewDisplay::scanFinished(junk), QString::fromUtf8(words)) << junk;
}
