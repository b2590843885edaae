#include "ui/components/Meter.h"

#include "ui/Theme.h"
#include "ui/components/KitGeometry.h"
#include "ui/components/KitPaint.h"
#include "ui/components/Transition.h"

#include <QPainter>

#include <cmath>

Meter::Meter(double value, const QColor& color, qreal height, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_previous(value)
    , m_color(color)
    , m_height(height)
    , m_transition(new Transition(400, this))
{
    setFixedHeight(int(std::ceil(height)));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Meter::setValue(double value)
{
    if (value == m_value || (std::isnan(value) && std::isnan(m_value)))
        return;
    m_previous = m_value;
    m_value = value;
    m_transition->start();
}

void Meter::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize Meter::sizeHint() const
{
    return QSize(100, int(std::ceil(m_height)));
}

void Meter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = this->width();
    painter.fillPath(Kit::capsule(QRectF(0, 0, width, m_height)), Theme::track);

    // Both ends follow the current width, so a resize during the easing stays in step.
    const qreal t = m_transition->progress();
    const KitGeometry::MeterBar from = KitGeometry::meterBar(m_previous, width, m_height);
    const KitGeometry::MeterBar to = KitGeometry::meterBar(m_value, width, m_height);
    const qreal barWidth = from.width + (to.width - from.width) * t;
    const qreal opacity = from.opacity + (to.opacity - from.opacity) * t;
    if (opacity <= 0)
        return;
    painter.setOpacity(opacity);
    painter.fillPath(Kit::capsule(QRectF(0, 0, barWidth, m_height)), m_color);
}
