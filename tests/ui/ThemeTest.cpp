/*
 * Renders small widgets into images and checks single pixels, and checks the theme's background
 * and fonts through the values Qt resolves. The panel test paints with `render`, works out
 * translucent colours with `over`, and compares through `expectNear`. `Filled` is the panel's
 * content: its solid red shows where the content reaches and what is drawn over it.
 */
#include "ui/Theme.h"
#include "ui/components/Panel.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints `widget` over a window-coloured background, as it sits on screen.
QImage render(QWidget& widget, QSize size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Theme::bg);
    // `DrawChildren` alone leaves out the widget's own window background, so the fill above stays
    // visible wherever the widget paints nothing, such as outside rounded corners.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor over(const QColor& top, const QColor& bottom)
{
    // Source-over blending onto an opaque `bottom`: a channel of 1.0 at alpha 0.1 over 0.0 gives
    // 0.1.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Allows 2 steps of 255 per channel, since blending in 8 bits rounds differently from the
// floating-point sum in `over`.
void expectNear(const QColor& actual, const QColor& expected)
{
    EXPECT_NEAR(actual.red(), expected.red(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << actual.name().toStdString();
}

class Filled : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

} // namespace

TEST(Theme, BackdropIsBg)
{
    EXPECT_EQ(&Theme::backdrop, &Theme::bg);
    EXPECT_EQ(Theme::backdrop, QColor(13, 12, 17));
}

TEST(Theme, FontsAreBundledInterAtLogicalPixelSizes)
{
    const QFontInfo label(Font::label());
    EXPECT_EQ(label.family(), "Inter");
    EXPECT_EQ(label.styleName(), "Semi Bold");
    // Points become pixels at 96 dpi: 8.625 pt * 96 / 72 = 11.5 px.
    EXPECT_NEAR(Font::label().pointSizeF() * 96 / 72, 11.5, 0.01);
    EXPECT_EQ(QFontInfo(Font::system(22, QFont::ExtraBold, true)).styleName(), "Extra Bold");
}

// The hairline border is translucent: it lightens the card where it lies over the card and the
// window where a square corner meets it, and is drawn over content that reaches the edge.
TEST(Theme, PanelBorderLiesInsideAndOverTheContent)
{
    Panel square(0, Theme::panel, new Filled);
    const QImage flat = render(square, QSize(100, 60));
    expectNear(flat.pixelColor(0, 0), over(Theme::line, Qt::red));
    expectNear(flat.pixelColor(99, 59), over(Theme::line, Qt::red));
    expectNear(flat.pixelColor(50, 30), Qt::red);

    Panel rounded(12, Theme::panel, new Filled);
    const QImage card = render(rounded, QSize(100, 60));
    expectNear(card.pixelColor(0, 0), Theme::bg);
    expectNear(card.pixelColor(99, 59), Theme::bg);
    // Unlike the square panel, the rounded one is expected to show the card colour, not the red
    // content, under its top line.
    expectNear(card.pixelColor(50, 0), over(Theme::line, Theme::panel));
    expectNear(card.pixelColor(50, 30), Qt::red);

    Panel empty(12, Theme::panel);
    const QImage bare = render(empty, QSize(100, 60));
    expectNear(bare.pixelColor(50, 30), Theme::panel);
    expectNear(bare.pixelColor(50, 0), over(Theme::line, Theme::panel));
}
