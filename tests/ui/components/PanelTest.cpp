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

// A live screen repaints small areas of a panel (a meter easing in a row): each area must look
// as it does when the whole panel is drawn, border and rounded corners included.
TEST(PanelTest, AnAreaRepaintedLooksAsWhenTheWholePanelIsDrawn)
{
    Panel panel(12, Theme::panel, new QWidget);
    panel.resize(200, 120);
    const QImage whole = drawn(panel, QRegion(panel.rect()));
    for (const QRect& area : {QRect(40, 40, 60, 30), QRect(20, 0, 100, 3), QRect(0, 0, 14, 14),
                               QRect(185, 105, 15, 15), QRect(0, 50, 1, 10)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString());
        const QImage part = drawn(panel, QRegion(area));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}
