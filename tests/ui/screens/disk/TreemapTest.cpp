#include "ui/screens/disk/Treemap.h"

#include <gtest/gtest.h>

namespace {

FolderNode node(const QString& name, qint64 bytes, bool folder = true)
{
    FolderNode result;
    result.path = QStringLiteral("/data/") + name;
    result.name = name;
    result.bytes = bytes;
    result.isDirectory = folder;
    return result;
}

void expectRects(const QList<QRectF>& got, const QList<QRectF>& expected, const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), expected[i].x(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].y(), expected[i].y(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].width(), expected[i].width(), 0.01) << name << " rect " << i;
        EXPECT_NEAR(got[i].height(), expected[i].height(), 0.01) << name << " rect " << i;
    }
}

} // namespace

TEST(Treemap, SquarifiedLayoutPlacesRowsAlongTheShorterSide)
{
    struct Case {
        const char* name;
        QList<double> values;
        QRectF area;
        QList<QRectF> expected;
    };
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
        expectRects(Treemap::layout(c.values, c.area), c.expected, c.name);
}

TEST(Treemap, OnlyNodesAboveATwoThousandthGetTilesAndAtMostSixty)
{
    // 1,000,000 bytes in all: 2,000 is exactly 0.2% and gets no tile, 2,001 gets one.
    const QList<FolderNode> level{node("big", 995'999), node("edge", 2'000), node("above", 2'001)};
    const QList<FolderNode> shown = Treemap::shown(level);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].name, "big");
    EXPECT_EQ(shown[1].name, "above");

    QList<FolderNode> many;
    for (int i = 0; i < 70; ++i)
        many.append(node(QString::number(i), 1000));
    const QList<FolderNode> capped = Treemap::shown(many);
    ASSERT_EQ(capped.size(), 60);
    EXPECT_EQ(capped.last().name, "59");

    // A level of empty nodes shows nothing, and no level shows nothing.
    EXPECT_TRUE(Treemap::shown({node("a", 0), node("b", 0)}).isEmpty());
    EXPECT_TRUE(Treemap::shown({}).isEmpty());
}

TEST(Treemap, LabelsNeedMoreThan70By38)
{
    const std::pair<QSizeF, bool> cases[] = {
        {{70, 100}, false}, {{100, 38}, false}, {{71, 39}, true}, {{70.5, 38.5}, true}, {{0, 0}, false}};
    for (const auto& [size, shown] : cases)
        EXPECT_EQ(Treemap::showsLabel(QRectF(QPointF(0, 0), size)), shown) << size.width() << "x" << size.height();
}
