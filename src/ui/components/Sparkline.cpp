/*
 * Draws a list of values as a line over a tinted area. The setters store their argument and ask
 * for a repaint; paintEvent then has KitGeometry turn the values, the ceiling and the current size
 * into points, so a resize needs no extra work.
 */
#include "ui/components/Sparkline.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitGeometry.h"

#include <QPainter>
#include <QPainterPath>

Sparkline::Sparkline(const QList<double>& values, const QColor& color, std::optional<double> ceiling, QWidget* parent)
    : QWidget(parent)
    , values_(values)
    , color_(color)
    , ceiling_(ceiling)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
}

void Sparkline::setValues(const QList<double>& values)
{
    values_ = values;
    update();
}

void Sparkline::setCeiling(std::optional<double> ceiling)
{
    ceiling_ = ceiling;
    update();
}

void Sparkline::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize Sparkline::sizeHint() const
{
    return QSize(120, 36);
}

void Sparkline::paintEvent(QPaintEvent*)
{
    const QSizeF size(width(), height());
    const QList<QPointF> points = KitGeometry::sparklinePoints(values_, ceiling_, size);
    // front() below needs a point, so without one the widget stays blank.
    if (points.isEmpty())
        return;

    QPainterPath line(points.front());
    // The area shares the line's points but starts and ends on the bottom edge: at 120 by 36 it
    // runs from (0, 36) up to the first point, along the line and down to (120, 36) before
    // closing.
    QPainterPath area(QPointF(0, size.height()));
    area.lineTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i) {
        line.lineTo(points[i]);
        area.lineTo(points[i]);
    }
    area.lineTo(size.width(), size.height());
    area.closeSubpath();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled first, so that the line lies on top of the tint.
    painter.fillPath(area, Theme::at(color_, 0.18));
    painter.setPen(QPen(color_, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(line);
}
