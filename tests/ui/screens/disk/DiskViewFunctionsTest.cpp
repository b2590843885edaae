/*
 * Checks the pure functions behind the disk screen where they are reached through the classes
 * DiskView, Donut, ShareRow, AccessNote and FileTypes. They are called statically on hand-made
 * indexes, so no widget is constructed. The shares and the subtitle take the disk's total and free
 * space here, and the used space follows as the difference of the two. Most tests run through a
 * table whose rows hold an input and the exact result expected for it.
 */
#include "engine/clean/Engine.h"
#include "support/FakeHome.h"
#include "ui/Theme.h"
#include "ui/screens/disk/AccessNote.h"
#include "ui/components/DateText.h"
#include "ui/screens/disk/DiskView.h"
#include "ui/screens/disk/Donut.h"
#include "ui/screens/disk/FileTypes.h"
#include "ui/screens/disk/ShareRow.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

// The file counts grow by 1,000 with the position, which gives kind 5 its 5,000 files and the
// whole index 28,000. The expected texts rely on both numbers.
DiskIndex indexWithKinds(const std::array<qint64, 8>& bytes)
{
    DiskIndex index;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        index.kinds[i] = {bytes[i], qint64(i) * 1000};
    return index;
}

qint64 sum(const QList<DiskShare>& shares)
{
    qint64 total = 0;
    for (const DiskShare& share : shares)
        total += share.bytes;
    return total;
}

} // namespace

TEST(DiskViewFunctions, DiskModeComesFromItsExactRawValue)
{
    // Only the exact lower-case names select a mode. Other text, an empty string and a missing
    // argument all lead to the overview.
    const std::pair<std::optional<QString>, DiskView::Mode> cases[] = {
        {QStringLiteral("types"), DiskView::Mode::types},
        {QStringLiteral("map"), DiskView::Mode::map},
        {QStringLiteral("folders"), DiskView::Mode::folders},
        {QStringLiteral("overview"), DiskView::Mode::overview},
        {QStringLiteral("Map"), DiskView::Mode::overview},
        {QStringLiteral("--shot"), DiskView::Mode::overview},
        {QString(), DiskView::Mode::overview},
        {std::nullopt, DiskView::Mode::overview},
    };
    for (const auto& [argument, mode] : cases)
        EXPECT_EQ(DiskView::modeFromArgument(argument), mode) << argument.value_or("(absent)").toStdString();
}

TEST(DiskViewFunctions, SharesAreAlwaysTenAndAddUpToTheTotal)
{
    struct Case {
        const char* name;
        std::array<qint64, 8> kinds;
        qint64 total;
        qint64 free;
        qint64 system;
    };
    // The system share is total - free - measured, cut off at 0. The first case gives 500 - 100 -
    // 75 = 325 GB. With 450 GB measured only 400 GB are used, and with 120 GB free of 100 GB the
    // used space would be negative, so both give 0. The free space is passed on unchanged even
    // where it exceeds the total.
    const Case cases[] = {
        {"measured below used", {40 * GB, 0, 10 * GB, 0, 0, 5 * GB, 0, 20 * GB}, 500 * GB, 100 * GB, 325 * GB},
        {"nothing measured", {}, 500 * GB, 100 * GB, 400 * GB},
        {"measured above used", {450 * GB, 0, 0, 0, 0, 0, 0, 0}, 500 * GB, 100 * GB, 0},
        {"free above total", {GB, 0, 0, 0, 0, 0, 0, 0}, 100 * GB, 120 * GB, 0},
        {"no volume", {GB, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QList<DiskShare> shares = DiskView::shares(indexWithKinds(c.kinds), c.total, c.free);
        ASSERT_EQ(shares.size(), 10) << c.name;
        for (DiskKind kind : DiskKinds::allCases) {
            // The raw value of a kind serves as its index, so the order of the kinds in the list
            // is part of what is checked. The system and free shares follow at 8 and 9.
            const DiskShare& share = shares[toRaw(kind)];
            EXPECT_EQ(share.id, DiskKinds::title(kind)) << c.name;
            EXPECT_EQ(share.bytes, c.kinds[std::size_t(toRaw(kind))]) << c.name;
        }
        EXPECT_EQ(shares[8].id, "system") << c.name;
        EXPECT_EQ(shares[8].bytes, c.system) << c.name;
        EXPECT_EQ(shares[9].id, "free") << c.name;
        EXPECT_EQ(shares[9].bytes, c.free) << c.name;
    }
    // Only a case in which the measured bytes fit into the used space can add up to the total,
    // hence the first one: 75 + 325 + 100 = 500 GB.
    const QList<DiskShare> balanced = DiskView::shares(indexWithKinds(cases[0].kinds), 500 * GB, 100 * GB);
    EXPECT_EQ(sum(balanced), 500 * GB);
    EXPECT_EQ(balanced[5].detail, "Projects, build output, package caches, SDKs \u00B7 5,000 files");
    EXPECT_EQ(balanced[8].title, "System & not scanned");
}

TEST(DiskViewFunctions, SubtitleBeforeAndAfterAMeasurement)
{
    EXPECT_EQ(DiskView::subtitle(std::nullopt, 500 * GB, 100 * GB), "See what is taking the space on this Mac");
    DiskIndex index = indexWithKinds({1, 1, 1, 1, 1, 1, 1, 1});
    // One fixed instant serves as both the base of the index's date and the time passed to
    // subtitle(), which keeps the age at exactly five minutes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    index.date = now.addSecs(-5 * 60);
    index.duration = 12.44;
    // The used space is 494.4 - 81.8 = 412.6 GB, and the duration of 12.44 s is shown with one
    // decimal.
    EXPECT_EQ(DiskView::subtitle(index, 494'400'000'000, 81'800'000'000, now),
              "412.6 GB used of 494.4 GB \u00B7 28,000 files \u00B7 measured 5 min ago in 12.4 s");
    // Free space above the total shows no used space rather than a negative one.
    EXPECT_TRUE(DiskView::subtitle(index, 100, 200, now).startsWith("0 KB used of "));
}

TEST(DiskViewFunctions, RingArcsSkipEmptySlicesAndStopAtTheTop)
{
    struct Case {
        const char* name;
        QList<double> values;
        double total;
        QList<std::pair<double, double>> arcs;
    };
    // Each start is the running sum divided by the total, and only the end is capped at 1. The 10
    // after two 60s therefore goes from 1.2 to 1.0. Values that are not above 0, and NaN, are left
    // out without shifting what follows. A total of 0 is replaced by 1, so 0.5 still covers half
    // the ring.
    const Case cases[] = {
        {"quarters", {25, 0, 50, -3}, 100, {{0, 0.25}, {0.25, 0.75}}},
        {"past a whole turn", {60, 60, 10}, 100, {{0, 0.6}, {0.6, 1.0}, {1.2, 1.0}}},
        {"total below 1 counts as 1", {0.5, 0.25}, 0, {{0, 0.5}, {0.5, 0.75}}},
        {"nothing above 0", {0, -1}, 100, {}},
        {"not a number", {std::nan(""), 50}, 100, {{0, 0.5}}},
    };
    for (const Case& c : cases) {
        QList<Donut::Slice> slices;
        for (double value : c.values)
            slices.append({Theme::accent, value});
        const QList<Donut::Arc> arcs = Donut::arcs(slices, c.total);
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(arcs.size(), c.arcs.size()) << c.name;
        for (qsizetype i = 0; i < arcs.size(); ++i) {
            EXPECT_DOUBLE_EQ(arcs[i].start, c.arcs[i].first) << c.name << " arc " << i;
            EXPECT_DOUBLE_EQ(arcs[i].end, c.arcs[i].second) << c.name << " arc " << i;
        }
    }
}

TEST(DiskViewFunctions, SharePercentShowsLessThanOneForTinyShares)
{
    // The boundary lies at half a percent: 0.004 would round to 0 and becomes "<1%", while 0.005
    // rounds up to "1%". Only an exact 0 reads "0%".
    const std::pair<double, const char*> cases[] = {
        {0.004, "<1%"}, {0.0000001, "<1%"}, {0, "0%"}, {0.005, "1%"}, {0.5, "50%"}, {1, "100%"},
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(ShareRow::percentText(fraction), text) << fraction;
}

// Supplies path(), with which the first case names a folder below the home.
class AccessNoteText : public FakeHome {};

TEST_F(AccessNoteText, NamesTwoFoldersAndCountsTheRest)
{
    const QString tail = QStringLiteral(". Their space is in \u201CSystem & not scanned\u201D.");
    struct Case {
        QStringList skipped;
        QStringList denied;
        QString text;
    };
    // At most two folders are named, the skipped ones first, and the others are counted: three
    // folders give "1 more", four give "2 more".
    const Case cases[] = {
        {{path("Library/CloudStorage")}, {}, "Not measured: ~/Library/CloudStorage" + tail},
        {{}, {"/private/var/db"}, "Not measured: /private/var/db" + tail},
        {{"/A"}, {"/B"}, "Not measured: /A, /B" + tail},
        {{"/A", "/B"}, {"/C"}, "Not measured: /A, /B and 1 more protected folders" + tail},
        {{"/A"}, {"/B", "/C", "/D"}, "Not measured: /A, /B and 2 more protected folders" + tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessNote::text(c.skipped, c.denied), c.text);
}

TEST(DiskViewFunctions, FileTypeGroupsLargestFirstWithTheirTopExtensions)
{
    DiskIndex index;
    index.kinds[0] = {10 * GB, 100};
    index.groups[toRaw(FileGroup::video)] = {6 * GB, 12408};
    index.groups[toRaw(FileGroup::images)] = {GB, 3};
    index.groups[toRaw(FileGroup::code)] = {GB, 2};
    // Files without any bytes do not make a group visible, so audio must not be listed.
    index.groups[toRaw(FileGroup::audio)] = {0, 5};
    index.extensions = {{"mov", {4 * GB, 10}}, {"mp4", {GB, 1}}, {"mkv", {600'000'000, 1}},
                        {"m4v", {310'000'000, 1}}, {"avi", {90'000'000, 1}}, {"jpg", {GB, 3}}};
    // Equal sizes keep the groups' own order: images before code.
    EXPECT_EQ(FileTypes::groups(index), (QList<FileGroup>{FileGroup::video, FileGroup::images, FileGroup::code}));
    // The detail names the four largest extensions of the group. The fifth, avi with 90 MB, is
    // left out.
    EXPECT_EQ(FileTypes::detail(index, FileGroup::video),
              "12,408 files \u00B7 .mov 4 GB \u00B7 .mp4 1 GB \u00B7 .mkv 600 MB \u00B7 .m4v 310 MB");
    // With no extension of this group in the index, the text ends after the count.
    EXPECT_EQ(FileTypes::detail(index, FileGroup::code), "2 files");
    EXPECT_TRUE(FileTypes::groups(DiskIndex()).isEmpty());
}

TEST(DiskViewFunctions, DatesShowDayAbbreviatedMonthAndYearInTheLocaleOrder)
{
    // Both locales are given explicitly. They share the language and differ only in the order of
    // day and month.
    const QDate date(2025, 3, 3);
    EXPECT_EQ(DateText::dayMonthYear(date, QLocale(QLocale::English, QLocale::UnitedStates)), "Mar 3, 2025");
    EXPECT_EQ(DateText::dayMonthYear(date, QLocale(QLocale::English, QLocale::UnitedKingdom)), "3 Mar 2025");
}
