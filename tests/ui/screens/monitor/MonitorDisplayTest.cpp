/*
 * Checks the functions that turn readings of the system into what the monitor screen shows: texts,
 * colours, icons, chart ceilings and the process table. The tables pair inputs with expected
 * results, and many values sit on or beside a limit so that a changed comparison or rounding
 * fails. Times, locales and process lists are passed in. For the process table, group() builds the
 * entries and names() reduces the sorted rows to names that can be compared.
 */
#include "ui/screens/monitor/MonitorDisplay.h"
#include "ui/Theme.h"
#include "ui/screens/monitor/MonitorText.h"
#include "ui/screens/monitor/ProcessDisplay.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Battery = SystemProbe::Battery;
using Pressure = SystemProbe::Pressure;
using SpeedState = MonitorStore::SpeedTestState;

TEST(MonitorText, Uptime)
{
    // Time is cut down, not rounded, and at most two units show: 59.9 s is 0m, 3599 s is 59m, and
    // 90'061 s (one day, one hour and 61 s) loses its minute because days are shown.
    const std::pair<double, const char*> cases[] = {
        {0, "0m"},           {59.9, "0m"},      {3599, "59m"},     {3600, "1h 0m"},
        {86'399, "23h 59m"}, {86'400, "1d 0h"}, {90'061, "1d 1h"}, {10 * 86'400 + 7200, "10d 2h"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(MonitorText::uptime(seconds), expected) << seconds;
}

TEST(MonitorText, CoresAndLoad)
{
    // Below 10 one decimal shows, from 10 on none. The unrounded value decides, so 9.96 gives
    // 10.0% while 10 gives 10%; 10.5 rounds up to 11%.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0%"}, {4.32, "4.3%"}, {9.96, "10.0%"}, {10, "10%"}, {10.5, "11%"}, {150.2, "150%"}, {250.2, "250%"},
    };
    for (const auto& [percent, expected] : cases)
        EXPECT_EQ(MonitorText::cores(percent), expected) << percent;

    const std::array<double, 3> load {0.5, 0.3, 2};
    EXPECT_EQ(MonitorText::load(load), "0.5 / 0.3 / 2.0");
    // Without a load reading the text is empty rather than three zeros.
    EXPECT_EQ(MonitorText::load({}), "");
}

TEST(MonitorDisplay, TileTexts)
{
    const std::array<double, 3> load {2.3, 1.94, 1.5};
    EXPECT_EQ(MonitorDisplay::cpuCaption(10, load), "10 cores · load 2.3 / 1.9 / 1.5");
    EXPECT_EQ(MonitorDisplay::gpuValue(0.456), "46%");
    EXPECT_EQ(MonitorDisplay::gpuValue(std::nullopt), "\u2013");
    EXPECT_EQ(MonitorDisplay::gpuCaption(0.1), "Device utilisation");
    EXPECT_EQ(MonitorDisplay::gpuCaption(std::nullopt), "Not reported by this computer");
    // 1'610'612'736 bytes are 1.5 × 1024³: swap is counted in binary units, while the disk
    // captions below use decimal ones.
    EXPECT_EQ(MonitorDisplay::memoryCaption(Pressure::normal, 1'610'612'736), "Pressure normal · swap 1.5 GB");
    EXPECT_EQ(MonitorDisplay::swap(0), "no swap");
    // The share is used out of used plus free: 75 of 100 here, and in the next caption 47.68 of
    // 101.44 GB, which is 47%.
    EXPECT_EQ(MonitorDisplay::diskCaption(75, 25), "75 bytes used · 75%");
    // As `df`: the blocks kept back for the system count neither way.
    EXPECT_EQ(MonitorDisplay::diskCaption(47'680'000'000, 53'760'000'000), "47.68 GB used · 47%");
    EXPECT_EQ(MonitorDisplay::subtitle("MacBook Pro", 2 * 86'400 + 5 * 3600, false),
              "MacBook Pro · up 2d 5h · every 3s");
    EXPECT_EQ(MonitorDisplay::subtitle("X", 0, true), "X · up 0m · paused");
    EXPECT_EQ(MonitorDisplay::uptimeSeconds(std::nullopt, QDateTime::currentDateTimeUtc()), 0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A boot time ahead of the clock gives 0 instead of a negative uptime, the same as an unknown
    // one above.
    EXPECT_EQ(MonitorDisplay::uptimeSeconds(now.addSecs(60), now), 0);
    EXPECT_EQ(MonitorDisplay::uptimeSeconds(now.addSecs(-90), now), 90);
}

TEST(MonitorDisplay, BootCaptionHasDayMonthAndShortTimeWithoutSeconds)
{
    const QDateTime boot(QDate(2026, 3, 7), QTime(14, 5, 33));
    EXPECT_EQ(MonitorDisplay::bootCaption(boot, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "Since 7 Mar 14:05");
    EXPECT_EQ(MonitorDisplay::bootCaption(boot, QLocale::c()), "Since 7 Mar 14:05");
    // Day and month keep their order even here; only the time follows the locale. Start and end
    // are checked apart because the space before PM differs between versions of the locale data.
    const QString american = MonitorDisplay::bootCaption(boot, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(american.startsWith("Since 7 Mar 2:05")) << american.toStdString();
    EXPECT_TRUE(american.endsWith("PM")) << american.toStdString();
}

TEST(MonitorDisplay, QuarterCeiling)
{
    // The highest value rounds up to the next quarter, at least 0.25 and at most 1: 0.26 gives
    // 0.5, 0.25 stays as it is, and 1.4 is held at 1. An empty history gets the lowest ceiling.
    const std::pair<QList<double>, double> cases[] = {
        {{}, 0.25}, {{0.1}, 0.25}, {{0.25}, 0.25}, {{0.26}, 0.5}, {{0.1, 0.3}, 0.5}, {{0.9}, 1.0}, {{1.4}, 1.0},
    };
    for (const auto& [history, expected] : cases)
        EXPECT_DOUBLE_EQ(MonitorDisplay::quarterCeiling(history), expected) << history.size();
}

TEST(MonitorDisplay, HistoryStripAndNetworkCeiling)
{
    // A full strip has 60 samples with 59 gaps between them, so 31 samples span 30 gaps. One
    // sample spans nothing, and none must give 0 too, not -1/59.
    EXPECT_DOUBLE_EQ(MonitorDisplay::historyShare(31), 30.0 / 59.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::historyShare(60), 1.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::historyShare(1), 0.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::historyShare(0), 0.0);

    // The ceiling is the highest sample but at least 100'000, so faint traffic does not fill the
    // whole height.
    EXPECT_DOUBLE_EQ(MonitorDisplay::networkCeiling({}), 100'000);
    EXPECT_DOUBLE_EQ(MonitorDisplay::networkCeiling({10, 50'000}), 100'000);
    EXPECT_DOUBLE_EQ(MonitorDisplay::networkCeiling({2'000'000, 10}), 2'000'000);
}

TEST(MonitorDisplay, DiskColourAndFullBadge)
{
    struct Case {
        qint64 free, total, used;
        QColor color;
        bool full;
    };
    // Exactly a tenth free is amber without the badge, while 95 of 1000 is red with it. A total of
    // 0 is green. In the last case 300 used against 200 free is 60%, hence green.
    const Case cases[] = {
        {95, 1000, 905, Theme::red, true},     {100, 1000, 900, Theme::amber, false},
        {150, 1000, 850, Theme::amber, false}, {250, 1000, 750, Theme::green, false},
        {0, 0, 0, Theme::green, false},
        // A large reserve: a fifth of the total free, but little of what files may take is used.
        {200, 1000, 300, Theme::green, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonitorDisplay::diskColor(c.free, c.total, c.used), c.color) << c.free;
        EXPECT_EQ(MonitorDisplay::diskShowsFull(c.free, c.total), c.full) << c.free;
    }
}

TEST(MonitorDisplay, Battery)
{
    struct Case {
        std::optional<Battery> battery;
        QColor color;
        QString icon;
        QString caption;
    };
    // Red reaches up to 10% and amber up to 20%, but only on battery: 5% plugged in or charging
    // stays green. The cycle count is left out of the caption when there is none.
    const Case cases[] = {
        {Battery {20, false, true, 312}, Theme::amber, "battery.100", "On battery · 312 cycles"},
        {Battery {11, false, true, {}}, Theme::amber, "battery.100", "On battery"},
        {Battery {10, false, true, {}}, Theme::red, "battery.100", "On battery"},
        {Battery {5, false, false, {}}, Theme::green, "battery.100", "Plugged in"},
        {Battery {5, true, false, 7}, Theme::green, "battery.100.bolt", "Charging · 7 cycles"},
        {Battery {21, false, true, {}}, Theme::green, "battery.100", "On battery"},
        {std::nullopt, Theme::gray, "powerplug", "This computer runs on mains power."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonitorDisplay::batteryColor(c.battery), c.color) << c.caption.toStdString();
        EXPECT_EQ(MonitorDisplay::batteryIcon(c.battery), c.icon) << c.caption.toStdString();
        EXPECT_EQ(MonitorDisplay::batteryCaption(c.battery), c.caption) << c.caption.toStdString();
    }
    EXPECT_EQ(MonitorDisplay::batteryValue(Battery {20, false, true, {}}), "20%");
    EXPECT_EQ(MonitorDisplay::batteryValue(std::nullopt), "No battery");
}

TEST(MonitorDisplay, SpeedTest)
{
    using Kind = SpeedState::Kind;
    // One decimal shows below 100, judged before rounding, so 99.96 reads 100.0 and 100 reads 100.
    const std::pair<double, const char*> speeds[] = {{99.96, "100.0"}, {100, "100"}, {431.6, "432"}, {4.24, "4.2"}};
    for (const auto& [mbps, expected] : speeds)
        EXPECT_EQ(MonitorDisplay::speedValue({Kind::done, mbps}), QString(expected)) << mbps;
    EXPECT_EQ(MonitorDisplay::speedValue({Kind::idle}), "\u2013");
    EXPECT_EQ(MonitorDisplay::speedValue({Kind::failed}), "\u2013");
    // A running test gives no value at all, unlike the dash of an idle or failed one.
    EXPECT_FALSE(MonitorDisplay::speedValue({Kind::running}));
    EXPECT_EQ(MonitorDisplay::speedUnit({Kind::done, 5}), "Mbps down");
    EXPECT_FALSE(MonitorDisplay::speedUnit({Kind::idle}));
    EXPECT_EQ(MonitorDisplay::speedCaption({Kind::idle}), "Cloudflare · about 6 seconds");
    EXPECT_EQ(MonitorDisplay::speedCaption({Kind::running}), "Cloudflare · about 6 seconds");
    EXPECT_EQ(MonitorDisplay::speedCaption({Kind::done, 5}), "Measured against Cloudflare");
    EXPECT_EQ(MonitorDisplay::speedCaption({Kind::failed}), "Could not reach Cloudflare. Try again.");
    EXPECT_EQ(MonitorDisplay::speedButtonTitle({Kind::idle}), "Run");
    EXPECT_EQ(MonitorDisplay::speedButtonTitle({Kind::failed}), "Run again");
}

TEST(MonitorDisplay, MemoryColoursBadgeAndHealth)
{
    EXPECT_EQ(MonitorDisplay::memoryColor(Pressure::normal), Theme::blue);
    EXPECT_EQ(MonitorDisplay::memoryColor(Pressure::warning), Theme::amber);
    EXPECT_EQ(MonitorDisplay::memoryColor(Pressure::critical), Theme::red);
    EXPECT_FALSE(MonitorDisplay::memoryBadge(Pressure::normal));
    EXPECT_EQ(MonitorDisplay::memoryBadge(Pressure::warning), "warning");
    EXPECT_EQ(MonitorDisplay::memoryBadge(Pressure::critical), "critical");

    EXPECT_EQ(MonitorDisplay::healthText(MonitorStore::Health::fair), "Fair");
    EXPECT_EQ(MonitorDisplay::healthColor(MonitorStore::Health::poor), Theme::red);
    // Exactly 10% free does not raise the banner; 9.99% does.
    EXPECT_FALSE(MonitorDisplay::showsLowDiskBanner(0.10));
    EXPECT_TRUE(MonitorDisplay::showsLowDiskBanner(0.0999));
    // A total of 0 cannot be divided by, so the disk counts as wholly free, which is far from the
    // banner's limit.
    EXPECT_EQ(MonitorDisplay::freeFraction(5, 0), 1.0);
}

// Builds an entry for a single process; `memory` can be left out where only the CPU order matters.
SystemProbe::ProcessGroup group(const QString& name, double cpu, qint64 memory = 0)
{
    return {QStringLiteral("cli:") + name, name, std::nullopt, 1, cpu, memory};
}

QStringList names(const QList<SystemProbe::ProcessGroup>& rows)
{
    QStringList result;
    for (const SystemProbe::ProcessGroup& row : rows)
        result.append(row.name);
    return result;
}

TEST(ProcessDisplay, OrderByKeyThenCodePointNameThenStoreOrder)
{
    // Four groups tie at 5% and fall back to the name by code point, where Z comes before a.
    // U+FF21 comes before U+1F600; comparing UTF-16 units would reverse them, since the emoji
    // starts with the surrogate D83D.
    QList<SystemProbe::ProcessGroup> table {group("apple", 5, 10), group("Zed", 5, 30), group("\U0001F600", 5, 20),
                                            group("\uFF21", 5, 20), group("busy", 70, 1)};
    EXPECT_EQ(names(ProcessDisplay::rows(table, ProcessSort::cpu)),
              (QStringList {"busy", "Zed", "apple", "\uFF21", "\U0001F600"}));
    EXPECT_EQ(names(ProcessDisplay::rows(table, ProcessSort::memory)),
              (QStringList {"Zed", "\uFF21", "\U0001F600", "apple", "busy"}));
    // A decomposed name sorts as its composed form.
    QList<SystemProbe::ProcessGroup> accents {group("e\u0301a", 1), group("\u00E9", 1)};
    // Compared as stored, the plain e (U+0065) would put the longer name first. Composed, both
    // names start with U+00E9 and the shorter one leads.
    EXPECT_EQ(names(ProcessDisplay::rows(accents, ProcessSort::cpu)), (QStringList {"\u00E9", "e\u0301a"}));
}

TEST(ProcessDisplay, NineRowsAtMostAndTheSortChoosesWhich)
{
    QList<SystemProbe::ProcessGroup> table;
    // CPU rises with the number while memory falls, so the two sorts keep opposite ends: p11 to
    // p03 by CPU, p00 to p08 by memory. Cutting to nine before sorting would lose p11.
    for (int i = 0; i < 12; ++i)
        table.append(group(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), i, 100 - i));
    const auto byCpu = ProcessDisplay::rows(table, ProcessSort::cpu);
    const auto byMemory = ProcessDisplay::rows(table, ProcessSort::memory);
    ASSERT_EQ(byCpu.size(), 9);
    EXPECT_EQ(byCpu.first().name, "p11");
    EXPECT_EQ(byMemory.first().name, "p00");
    EXPECT_FALSE(names(byMemory).contains("p11"));
}

TEST(ProcessDisplay, ScalesColoursAndTexts)
{
    // The scale is the largest value in the table, but no less than 100 for CPU and 1 for memory,
    // so an empty or idle table does not give a scale of zero.
    EXPECT_DOUBLE_EQ(ProcessDisplay::cpuScale({}), 100);
    EXPECT_DOUBLE_EQ(ProcessDisplay::cpuScale({group("a", 40), group("b", 99)}), 100);
    EXPECT_DOUBLE_EQ(ProcessDisplay::cpuScale({group("a", 250), group("b", 125)}), 250);
    EXPECT_DOUBLE_EQ(ProcessDisplay::memoryScale({}), 1);
    EXPECT_DOUBLE_EQ(ProcessDisplay::memoryScale({group("a", 0, 0), group("b", 0, 1)}), 1);
    EXPECT_DOUBLE_EQ(ProcessDisplay::memoryScale({group("a", 0, 2048), group("b", 0, 1024)}), 2048);

    // The limit itself is already amber.
    EXPECT_EQ(ProcessDisplay::cpuColor(50), Theme::amber);
    EXPECT_EQ(ProcessDisplay::cpuColor(49.9), Theme::accent);
    EXPECT_EQ(ProcessDisplay::countText(3), "×3");
    // A single process carries no count.
    EXPECT_FALSE(ProcessDisplay::countText(1));
    EXPECT_EQ(ProcessDisplay::memoryText(0), "0 KB");
    // 16 × 1024³ bytes: process memory is told in binary units, like swap.
    EXPECT_EQ(ProcessDisplay::memoryText(17'179'869'184), "16 GB");
    EXPECT_EQ(ProcessDisplay::title(), "Apps and processes · Top 9");
    EXPECT_EQ(ProcessDisplay::waitingText(false), "Reading processes…");
    EXPECT_EQ(ProcessDisplay::waitingText(true), "Paused");
    EXPECT_TRUE(ProcessDisplay::footnote().startsWith("Linux keeps free memory busy"));
}

} // namespace
