/*
 * Checks the static functions of DiskDisplay that turn a DiskIndex and a few numbers into what the
 * disk screen shows: the mode, the shares, the ring arcs, the texts and the treemap. Most tests
 * walk a table of cases and pass the case's name or input to the assertion, so a failure tells
 * which row broke. The helpers at the top build an index or a folder node with predictable counts
 * and paths, and the expected texts depend on those numbers. No widget is created, and the current
 * time is handed in where a text depends on it.
 */
#include "ui/screens/disk/DiskDisplay.h"
#include "support/FakeHome.h"
#include "ui/Theme.h"
#include "ui/components/DateText.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

// Gives the kind at position i a count of i * 1000 files. Kind 5 thus has 5,000 files and all
// eight together 0 + 1,000 + ... + 7,000 = 28,000, the numbers the expected texts below contain.
// Changing the factor breaks those texts.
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

// Leaves the children and the file count at their defaults, because the tile tests look only at
// names and sizes.
FolderNode node(const QString& name, qint64 bytes, bool folder = true)
{
    FolderNode result;
    result.path = QStringLiteral("/data/") + name;
    result.name = name;
    result.bytes = bytes;
    result.isDirectory = folder;
    return result;
}

// Compares the rectangles in order. The ASSERT on the size leaves only this helper, not the
// calling test, so the caller's loop goes on with its next case, and no index past the end of
// either list is read.
void expectRects(const QList<QRectF>& got, const QList<QRectF>& expected, const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (qsizetype i = 0; i < got.size(); ++i) {
        // The tolerance is there because the expected values are rounded to two decimals: 1200 / 7
        // = 171.428... is written as 171.43.
        EXPECT_NEAR(got[i].x(), expected[i].x(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].y(), expected[i].y(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].width(), expected[i].width(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].height(), expected[i].height(), 0.01) << name << " rect " << i;
    }
}

} // namespace

// The match is case-sensitive, so "Map" does not select the map. An unknown, empty or absent
// argument falls back to the overview.
TEST(DiskDisplay, DiskModeComesFromItsExactRawValue)
{
    const std::pair<std::optional<QString>, DiskDisplay::Mode> cases[] = {
        {QStringLiteral("types"), DiskDisplay::Mode::types},
        {QStringLiteral("map"), DiskDisplay::Mode::map},
        {QStringLiteral("folders"), DiskDisplay::Mode::folders},
        {QStringLiteral("overview"), DiskDisplay::Mode::overview},
        {QStringLiteral("Map"), DiskDisplay::Mode::overview},
        {QStringLiteral("--shot"), DiskDisplay::Mode::overview},
        {QString(), DiskDisplay::Mode::overview},
        {std::nullopt, DiskDisplay::Mode::overview},
    };
    for (const auto& [argument, mode] : cases)
        EXPECT_EQ(DiskDisplay::modeFromArgument(argument), mode) << argument.value_or("(absent)").toStdString();
}

// The system's reserve is no share: the shares add up to the used and the free space, as `df`
// counts them.
TEST(DiskDisplay, SharesAreAlwaysTenAndAddUpToTheUsedAndFreeSpace)
{
    struct Case {
        const char* name;
        std::array<qint64, 8> kinds;
        qint64 used;
        qint64 free;
        qint64 system;
    };
    // The system share is what is used but not measured, and never below 0. In the first case 40 +
    // 10 + 5 + 20 = 75 GB are measured, so 400 - 75 = 325 GB remain. With 450 GB measured of 400
    // GB used, or with a negative used size, it is 0, and the shares then no longer add up to used
    // plus free.
    const Case cases[] = {
        {"measured below used", {40 * GB, 0, 10 * GB, 0, 0, 5 * GB, 0, 20 * GB}, 400 * GB, 100 * GB, 325 * GB},
        {"nothing measured", {}, 400 * GB, 100 * GB, 400 * GB},
        {"measured above used", {450 * GB, 0, 0, 0, 0, 0, 0, 0}, 400 * GB, 100 * GB, 0},
        {"no used space read", {GB, 0, 0, 0, 0, 0, 0, 0}, -20 * GB, 120 * GB, 0},
        {"no volume", {GB, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QList<DiskShare> shares = DiskDisplay::shares(indexWithKinds(c.kinds), c.used, c.free);
        ASSERT_EQ(shares.size(), 10) << c.name;
        for (DiskKind kind : DiskKinds::allCases) {
            // A kind's raw value is also its position in the list, so the eight kinds must come
            // first and in that order, followed by the system share at 8 and the free space at 9.
            const DiskShare& share = shares[toRaw(kind)];
            EXPECT_EQ(share.id, DiskKinds::title(kind)) << c.name;
            EXPECT_EQ(share.bytes, c.kinds[std::size_t(toRaw(kind))]) << c.name;
        }
        EXPECT_EQ(shares[8].id, "system") << c.name;
        EXPECT_EQ(shares[8].bytes, c.system) << c.name;
        EXPECT_EQ(shares[9].id, "free") << c.name;
        EXPECT_EQ(shares[9].bytes, c.free) << c.name;
    }
    // 75 GB measured, 325 GB system and 100 GB free make up the 500 GB.
    const QList<DiskShare> balanced = DiskDisplay::shares(indexWithKinds(cases[0].kinds), 400 * GB, 100 * GB);
    EXPECT_EQ(sum(balanced), 500 * GB);
    EXPECT_EQ(balanced[5].detail, "Projects, build output, package caches, SDKs \u00B7 5,000 files");
    EXPECT_EQ(balanced[8].title, "System & not scanned");
    EXPECT_EQ(balanced[8].detail, "Linux, snapshots, other users and folders not measured");
}

TEST(DiskDisplay, SubtitleBeforeAndAfterAMeasurement)
{
    EXPECT_EQ(DiskDisplay::subtitle(std::nullopt, 500 * GB, 100 * GB), "See what is taking the space on this computer");
    DiskIndex index = indexWithKinds({1, 1, 1, 1, 1, 1, 1, 1});
    // The same instant sets the index's date and is passed to subtitle(), so the age is exactly
    // 300 seconds however slowly the test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    index.date = now.addSecs(-5 * 60);
    index.duration = 12.44;
    EXPECT_EQ(DiskDisplay::subtitle(index, 494'400'000'000, 412'600'000'000, now),
              "412.6 GB used of 494.4 GB \u00B7 28,000 files \u00B7 measured 5 min ago in 12.4 s");
    // A negative used size is shown as 0 KB. Only the start is compared, since the rest of the
    // line was checked above.
    EXPECT_TRUE(DiskDisplay::subtitle(index, 100, -5, now).startsWith("0 KB used of "));
}

TEST(DiskDisplay, RingArcsSkipEmptySlicesAndStopAtTheTop)
{
    struct Case {
        const char* name;
        QList<double> values;
        double total;
        QList<std::pair<double, double>> arcs;
    };
    // An arc starts at the sum of the values before it divided by the total, and its end is capped
    // at 1. For 60, 60, 10 of 100 the second would end at 1.2 and stops at 1.0, while the third
    // still starts at 1.2 and so lies beyond its own end. Zero, negative and NaN values get no arc
    // and do not move the next start: after 25 and 0, the 50 begins at 0.25.
    const Case cases[] = {
        {"quarters", {25, 0, 50, -3}, 100, {{0, 0.25}, {0.25, 0.75}}},
        {"past a whole turn", {60, 60, 10}, 100, {{0, 0.6}, {0.6, 1.0}, {1.2, 1.0}}},
        {"total below 1 counts as 1", {0.5, 0.25}, 0, {{0, 0.5}, {0.5, 0.75}}},
        {"nothing above 0", {0, -1}, 100, {}},
        {"not a number", {std::nan(""), 50}, 100, {{0, 0.5}}},
    };
    for (const Case& c : cases) {
        QList<DiskDisplay::Slice> slices;
        // All slices share one colour, as only the angles are compared.
        for (double value : c.values)
            slices.append({Theme::accent, value});
        const QList<DiskDisplay::Arc> arcs = DiskDisplay::arcs(slices, c.total);
        ASSERT_EQ(arcs.size(), c.arcs.size()) << c.name;
        for (qsizetype i = 0; i < arcs.size(); ++i) {
            EXPECT_DOUBLE_EQ(arcs[i].start, c.arcs[i].first) << c.name << " arc " << i;
            EXPECT_DOUBLE_EQ(arcs[i].end, c.arcs[i].second) << c.name << " arc " << i;
        }
    }
}

TEST(DiskDisplay, SharePercentShowsLessThanOneForTinyShares)
{
    // A fraction above 0 that would round to 0 percent reads "<1%", so a small share does not look
    // empty. 0.004 is 0.4 percent and falls under this, 0.005 is 0.5 percent and rounds up to
    // "1%", and an exact 0 stays "0%".
    const std::pair<double, const char*> cases[] = {
        {0.004, "<1%"}, {0.0000001, "<1%"}, {0, "0%"}, {0.005, "1%"}, {0.5, "50%"}, {1, "100%"},
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(DiskDisplay::percentText(fraction), text) << fraction;
}

// The test needs path() to name a folder inside the home, which the note is expected to shorten to
// "~".
class AccessNoteText : public FakeHome {};

TEST_F(AccessNoteText, NamesTwoFoldersAndCountsTheRest)
{
    const QString tail = QStringLiteral(". Their space is in \u201CSystem & not scanned\u201D.");
    struct Case {
        QStringList skipped;
        QStringList denied;
        QString text;
    };
    // Skipped folders come before denied ones, and the first two of the joined list are named. One
    // skipped and three denied folders make four, so two are named and "2 more" are counted. The
    // wording stays plural for a single one left over.
    const Case cases[] = {
        {{path("Library/CloudStorage")}, {}, "Not measured: ~/Library/CloudStorage" + tail},
        {{}, {"/private/var/db"}, "Not measured: /private/var/db" + tail},
        {{"/A"}, {"/B"}, "Not measured: /A, /B" + tail},
        {{"/A", "/B"}, {"/C"}, "Not measured: /A, /B and 1 more protected folders" + tail},
        {{"/A"}, {"/B", "/C", "/D"}, "Not measured: /A, /B and 2 more protected folders" + tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskDisplay::accessNoteText(c.skipped, c.denied), c.text);
}

TEST(DiskDisplay, FileTypeGroupsLargestFirstWithTheirTopExtensions)
{
    // The groups are filled independently of the kinds and need not add up to them. Audio has 5
    // files but 0 bytes, so it must be missing from the list of groups.
    DiskIndex index;
    index.kinds[0] = {10 * GB, 100};
    index.groups[toRaw(FileGroup::video)] = {6 * GB, 12408};
    index.groups[toRaw(FileGroup::images)] = {GB, 3};
    index.groups[toRaw(FileGroup::code)] = {GB, 2};
    index.groups[toRaw(FileGroup::audio)] = {0, 5};
    index.extensions = {{"mov", {4 * GB, 10}},     {"mp4", {GB, 1}},         {"mkv", {600'000'000, 1}},
                        {"m4v", {310'000'000, 1}}, {"avi", {90'000'000, 1}}, {"jpg", {GB, 3}}};
    // Equal sizes keep the groups' own order: images before code.
    EXPECT_EQ(DiskDisplay::fileTypeGroups(index),
              (QList<FileGroup> {FileGroup::video, FileGroup::images, FileGroup::code}));
    // Four extensions at most are named, largest first: avi is the fifth of the video ones and is
    // dropped, and jpg does not appear because it belongs to the images.
    EXPECT_EQ(DiskDisplay::fileTypeDetail(index, FileGroup::video),
              "12,408 files \u00B7 .mov 4 GB \u00B7 .mp4 1 GB \u00B7 .mkv 600 MB \u00B7 .m4v 310 MB");
    // None of the extensions in the index belongs to code, so only the file count is left.
    EXPECT_EQ(DiskDisplay::fileTypeDetail(index, FileGroup::code), "2 files");
    index.groups[toRaw(FileGroup::code)] = {GB, 1};
    EXPECT_EQ(DiskDisplay::fileTypeDetail(index, FileGroup::code), "1 file");
    EXPECT_TRUE(DiskDisplay::fileTypeGroups(DiskIndex()).isEmpty());
}

TEST(DateText, DatesShowDayAbbreviatedMonthAndYearInTheLocaleOrder)
{
    // The locale is passed in, so the result does not depend on the settings of the machine that
    // runs the test.
    const QDate date(2025, 3, 3);
    EXPECT_EQ(DateText::dayMonthYear(date, QLocale(QLocale::English, QLocale::UnitedStates)), "Mar 3, 2025");
    EXPECT_EQ(DateText::dayMonthYear(date, QLocale(QLocale::English, QLocale::UnitedKingdom)), "3 Mar 2025");
}

TEST(DiskDisplay, TreemapSquarifiedLayoutPlacesRowsAlongTheShorterSide)
{
    struct Case {
        const char* name;
        QList<double> values;
        QRectF area;
        QList<QRectF> expected;
    };
    // Areas are proportional to the values. The seven values add up to 24 over 240,000, so one
    // unit is 10,000. The two 6s form a column 120,000 / 400 = 300 wide. The 300 by 400 left over
    // is narrower than high, so 4 and 3 form a row 70,000 / 300 = 233.33 high. What remains is
    // wider than high again, and 2, 2 and 1 stand side by side. When nothing can be laid out, each
    // value still gets an empty rectangle, so positions in the result match those in the input.
    const Case cases[] = {
        {"3 and 1, wide", {3, 1}, {0, 0, 200, 100}, {{0, 0, 150, 100}, {150, 0, 50, 100}}},
        // The tie keeps both in the first row, a column along the left edge of a square.
        {"two equal, square", {1, 1}, {0, 0, 100, 100}, {{0, 0, 100, 50}, {0, 50, 100, 50}}},
        {"2, 1, 1", {2, 1, 1}, {0, 0, 100, 100}, {{0, 0, 50, 100}, {50, 0, 50, 50}, {50, 50, 50, 50}}},
        {"seven values",
         {6, 6, 4, 3, 2, 2, 1},
         {0, 0, 600, 400},
         {{0, 0, 300, 200},
          {0, 200, 300, 200},
          {300, 0, 171.43, 233.33},
          {471.43, 0, 128.57, 233.33},
          {300, 233.33, 120, 166.67},
          {420, 233.33, 120, 166.67},
          {540, 233.33, 60, 166.67}}},
        {"one value fills", {42}, {10, 20, 300, 80}, {{10, 20, 300, 80}}},
        // A rectangle given with a negative width is read from its left edge.
        {"negative width", {3, 1}, {200, 0, -200, 100}, {{0, 0, 150, 100}, {150, 0, 50, 100}}},
        {"no values", {}, {0, 0, 100, 100}, {}},
        {"values adding up to 0", {0, 0, 0}, {0, 0, 100, 100}, {{}, {}, {}}},
        {"no width", {1, 2}, {0, 0, 0, 100}, {{}, {}}},
        {"no height", {1, 2}, {5, 5, 100, 0}, {{}, {}}},
    };
    for (const Case& c : cases)
        expectRects(DiskDisplay::treemapLayout(c.values, c.area), c.expected, c.name);
}

TEST(DiskDisplay, TreemapOnlyNodesAboveATwoThousandthGetTilesAndAtMostSixty)
{
    // 1,000,000 bytes in all: 2,000 is exactly 0.2% and gets no tile, 2,001 gets one.
    const QList<FolderNode> level {node("big", 995'999), node("edge", 2'000), node("above", 2'001)};
    const QList<FolderNode> shown = DiskDisplay::tiledNodes(level);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].name, "big");
    EXPECT_EQ(shown[1].name, "above");

    // Each of the 70 nodes holds 1/70 of the level, about 1.4%, which is well above the limit, so
    // only the cap can drop any. The first sixty stay in their order, which makes "59" the last.
    QList<FolderNode> many;
    for (int i = 0; i < 70; ++i)
        many.append(node(QString::number(i), 1000));
    const QList<FolderNode> capped = DiskDisplay::tiledNodes(many);
    ASSERT_EQ(capped.size(), 60);
    EXPECT_EQ(capped.last().name, "59");

    // A level of empty nodes shows nothing, and no level shows nothing.
    EXPECT_TRUE(DiskDisplay::tiledNodes({node("a", 0), node("b", 0)}).isEmpty());
    EXPECT_TRUE(DiskDisplay::tiledNodes({}).isEmpty());
}

TEST(DiskDisplay, TreemapLabelsNeedMoreThan70By38)
{
    // Both sides must exceed their limit: 70 by 100 fails on the width alone and 100 by 38 on the
    // height alone. The sizes are fractional, so 70.5 by 38.5 is already enough.
    const std::pair<QSizeF, bool> cases[]
        = {{{70, 100}, false}, {{100, 38}, false}, {{71, 39}, true}, {{70.5, 38.5}, true}, {{0, 0}, false}};
    for (const auto& [size, shown] : cases)
        EXPECT_EQ(DiskDisplay::tileShowsLabel(QRectF(QPointF(0, 0), size)), shown)
            << size.width() << "x" << size.height();
}

// The end of a measurement is told with the subtitle it leaves, after the scan's prefix.
TEST(DiskDisplay, AMeasurementsEndIsToldWithItsSubtitle)
{
    // The date equals the passed time, which reads "just now" instead of a number of minutes, and
    // 3.04 seconds keep one decimal even when it is a zero.
    DiskIndex index = indexWithKinds({1, 1, 1, 1, 1, 1, 1, 1});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    index.date = now;
    index.duration = 3.04;
    EXPECT_EQ(DiskDisplay::scanFinished(index, 494'400'000'000, 412'600'000'000, now),
              "Scan finished: 412.6 GB used of 494.4 GB \u00B7 28,000 files \u00B7 measured just now in 3.0 s");
}
