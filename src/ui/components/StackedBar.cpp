/*
 * Paints coloured spans over a capsule-shaped track. The spans are worked out afresh from the
 * stored segments and the current width on each paint, so new segments only need storing and a
 * repaint.
 */
#include "ui/components/StackedBar.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitGeometry.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

StackedBar::StackedBar(const QList<Segment>& segments, qreal height, QWidget* parent)
    : QWidget(parent)
    , segments_(segments)
    , height_(height)
{
    setFixedHeight(int(std::ceil(height)));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StackedBar::setSegments(const QList<Segment>& segments)
{
    segments_ = segments;
    update();
}

QSize StackedBar::sizeHint() const
{
    return QSize(200, int(std::ceil(height_)));
}

void StackedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height_);
    const QPainterPath shape = Kit::capsule(bounds);
    painter.fillPath(shape, Theme::track);
    // The spans are plain rectangles: this clip gives the outer ones the capsule's round ends.
    painter.setClipPath(shape);

    QList<double> values;
    values.reserve(segments_.size());
    for (const Segment& segment : segments_)
        values.append(segment.value);
    // Each span carries the index of its segment, and the colour is looked up by that, not by the
    // span's own place in the list.
    for (const KitGeometry::BarSpan& span : KitGeometry::stackedBarSpans(values, bounds.width()))
        painter.fillRect(QRectF(span.x, 0, span.width, height_), segments_[span.index].color);
}
