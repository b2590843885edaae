/*
 * Feeds tables of inputs to the kit's layout functions (a meter bar, a stacked bar, a sparkline
 * and a wrapping flow) and compares the numbers they return; no widget is created. Every test
 * holds its own Case table and one loop that calls a single function, with the case's name or
 * value printed when a check fails. Shares that come from a division are compared within 1e-9, the
 * other sizes as doubles.
 */
#include "ui/components/kit/KitGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace KitGeometry;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The width is the value times 200 but not less than the height of 6, so 0.001 (0.2 points)
// becomes a 6 point dot and 1.7 stops at 200. Zero, negative and non-finite values keep the 6
// points but get opacity 0: infinity counts as nothing, not as a full bar.
TEST(KitGeometry, MeterBarClampsAndKeepsADotForSmallValues)
{
    struct Case {
        double value;
        qreal width;
        qreal opacity;
    };
    // A 200 by 6 meter.
    const Case cases[] = {
        {0, 6, 0},     {-1, 6, 0},    {kNaN, 6, 0}, {kInf, 6, 0},  {-kInf, 6, 0},
        {0.001, 6, 1}, {0.5, 100, 1}, {1, 200, 1},  {1.7, 200, 1},
    };
    for (const Case& c : cases) {
        const MeterBar bar = meterBar(c.value, 200, 6);
        EXPECT_DOUBLE_EQ(bar.width, c.width) << c.value;
        EXPECT_DOUBLE_EQ(bar.opacity, c.opacity) << c.value;
    }
}

TEST(KitGeometry, StackedBarSpans)
{
    struct Span {
        // Place in the input list, not among the drawn spans: {30, 0, 10} gives indexes 0 and 2,
        // since the zero has no span.
        int index;
        qreal x;
        qreal width;
    };
    struct Case {
        const char* name;
        QList<double> values;
        QList<Span> spans;
    };
    // On a 200 point track 2 points are reserved per amount. Three amounts leave 194: 30 of 40
    // takes 145.5, and 10 of 40 takes 48.5 from x 147.5.
    const Case cases[] = {
        {"no segments", {}, {}},
        {"nothing positive", {0, -3, kNaN}, {}},
        // N = 3 reserves 6 points; S = 40; ends 4 points before the trailing edge.
        {"zero in the middle", {30, 0, 10}, {{0, 0, 145.5}, {2, 147.5, 48.5}}},
        // S = 0.5 is raised to 1: fractions of 196 leave the rest of the track bare.
        {"fractions below one", {0.2, 0.3}, {{0, 0, 39.2}, {1, 41.2, 58.8}}},
        {"tiny share kept at 2", {1000, 1}, {{0, 0, 196 * 1000.0 / 1001}, {1, 196 * 1000.0 / 1001 + 2, 2}}},
        // A non-finite amount is not drawn but still holds its gap.
        {"infinite segment", {kInf, 10}, {{1, 0, 196}}},
    };
    for (const Case& c : cases) {
        const QList<BarSpan> spans = stackedBarSpans(c.values, 200);
        // Must stop the test on a mismatch: the loop below indexes both lists by the size of the
        // first.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.name;
        for (qsizetype i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].index, c.spans[i].index) << c.name;
            EXPECT_NEAR(spans[i].x, c.spans[i].x, 1e-9) << c.name;
            EXPECT_NEAR(spans[i].width, c.spans[i].width, 1e-9) << c.name;
        }
    }
}

TEST(KitGeometry, SparklinePoints)
{
    struct Case {
        const char* name;
        QList<double> values;
        // Without a ceiling the greatest finite value reaches the top edge. With one, higher
        // values are held there: 10 under a ceiling of 5 gives y 0.
        std::optional<double> ceiling;
        QList<QPointF> points;
    };
    // A 100 by 40 chart: y 40 is the bottom edge, 0 the top.
    const Case cases[] = {
        {"no values", {}, std::nullopt, {}},
        {"one value", {5}, std::nullopt, {}},
        {"bottom, middle, top", {0, 5, 10}, std::nullopt, {{0, 40}, {50, 20}, {100, 0}}},
        {"above the ceiling on the top edge", {0, 5, 10}, 5.0, {{0, 40}, {50, 0}, {100, 0}}},
        {"all zero on the bottom edge", {0, 0}, std::nullopt, {{0, 40}, {100, 40}}},
        {"negative on the bottom edge", {-4, 2}, std::nullopt, {{0, 40}, {100, 0}}},
        {"non-finite values count as 0", {kNaN, 4, kInf}, std::nullopt, {{0, 40}, {50, 0}, {100, 40}}},
        {"non-finite ceiling is ignored", {2, 4}, kNaN, {{0, 20}, {100, 0}}},
    };
    for (const Case& c : cases) {
        const QList<QPointF> points = sparklinePoints(c.values, c.ceiling, QSizeF(100, 40));
        ASSERT_EQ(points.size(), c.points.size()) << c.name;
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x(), c.points[i].x(), 1e-9) << c.name << " point " << i;
            EXPECT_NEAR(points[i].y(), c.points[i].y(), 1e-9) << c.name << " point " << i;
        }
    }
}

// A child wraps when it would end past the available width: 50 + 8 + 60 = 118 fits in 120, but the
// next would end at 126 + 40 = 166, so it starts a line at y 20 + 6 = 26. The returned width is
// that of the widest line, even when a single child exceeds what was available.
TEST(KitGeometry, FlowPlacesRowsAndWraps)
{
    constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();
    struct Case {
        const char* name;
        QList<qreal> widths; // every child 20 high
        qreal available;
        QList<QPointF> origins;
        qreal width;
        qreal height;
    };
    // spacing 8, line spacing 6
    const Case cases[] = {
        {"no children", {}, 120, {}, 0, 0},
        {"third child wraps", {50, 60, 40}, 120, {{0, 0}, {58, 0}, {0, 26}}, 118, 46},
        {"a wide child stays alone at x 0", {30, 200, 30}, 120, {{0, 0}, {0, 26}, {0, 52}}, 200, 72},
        {"a first wide child is not moved", {200, 30}, 120, {{0, 0}, {0, 26}}, 200, 46},
        {"no width offered: one row", {50, 60, 40}, kUnbounded, {{0, 0}, {58, 0}, {126, 0}}, 166, 20},
    };
    for (const Case& c : cases) {
        QList<QSizeF> sizes;
        for (qreal width : c.widths)
            sizes.append(QSizeF(width, 20));
        const FlowPlacement placement = flowPlace(sizes, c.available, 8, 6);
        EXPECT_EQ(placement.origins, c.origins) << c.name;
        EXPECT_DOUBLE_EQ(placement.width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(placement.height, c.height) << c.name;
    }
}
