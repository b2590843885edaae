#include "ui/components/Panel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The panel drawn for `region` only, over an opaque ground, in place.
QImage drawn(Panel& panel, const QRegion& region)
{
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkBlue);
    panel.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    return image;
}

} // namespace

// A live screen repaints small pieces of a panel (a meter easing in a row): each piece must look
// as it does when the whole panel is drawn, border and rounded corners included.
TEST(PanelTest, APieceRepaintedLooksAsWhenTheWholePanelIsDrawn)
{
    Panel panel(12, Theme::panel, new QWidget);
    panel.resize(200, 120);
    const QImage whole = drawn(panel, QRegion(panel.rect()));
    for (const QRect& piece : {QRect(40, 40, 60, 30), QRect(20, 0, 100, 3), QRect(0, 0, 14, 14),
                               QRect(185, 105, 15, 15), QRect(0, 50, 1, 10)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(piece.x()).arg(piece.y()).arg(piece.width()).arg(piece.height()).toStdString());
        const QImage part = drawn(panel, QRegion(piece));
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            for (int x = piece.left(); x <= piece.right(); ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}
