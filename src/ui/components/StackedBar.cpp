#include "ui/components/StackedBar.h"

#include "ui/Theme.h"
#include "ui/components/KitGeometry.h"
#include "ui/components/KitPaint.h"

#include <QPainter>

#include <cmath>

StackedBar::StackedBar(const QList<Segment>& segments, qreal height, QWidget* parent)
    : QWidget(parent)
    , m_segments(segments)
    , m_height(height)
{
    setFixedHeight(int(std::ceil(height)));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StackedBar::setSegments(const QList<Segment>& segments)
{
    m_segments = segments;
    update();
}

QSize StackedBar::sizeHint() const
{
    return QSize(200, int(std::ceil(m_height)));
}

void StackedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), m_height);
    const QPainterPath shape = Kit::capsule(bounds);
    painter.fillPath(shape, Theme::track);
    painter.setClipPath(shape);

    QList<double> values;
    values.reserve(m_segments.size());
    for (const Segment& segment : m_segments)
        values.append(segment.value);
    for (const KitGeometry::BarSpan& span : KitGeometry::stackedBarSpans(values, bounds.width()))
        painter.fillRect(QRectF(span.x, 0, span.width, m_height), m_segments[span.index].color);
}
