#include "ui/components/Meter.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitGeometry.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/Transition.h"

#include <QPainter>

#include <cmath>

Meter::Meter(double value, const QColor& color, qreal height, QWidget* parent)
    : QWidget(parent)
    , value_(value)
    , previous_(value)
    , color_(color)
    , height_(height)
    , transition_(new Transition(400, this))
{
    setFixedHeight(int(std::ceil(height)));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Meter::setValue(double value)
{
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    previous_ = value_;
    value_ = value;
    transition_->start();
}

void Meter::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize Meter::sizeHint() const
{
    return QSize(100, int(std::ceil(height_)));
}

void Meter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = this->width();
    painter.fillPath(Kit::capsule(QRectF(0, 0, width, height_)), Theme::track);

    // Both ends follow the current width, so a resize during the easing stays in step.
    const qreal t = transition_->progress();
    const KitGeometry::MeterBar from = KitGeometry::meterBar(previous_, width, height_);
    const KitGeometry::MeterBar to = KitGeometry::meterBar(value_, width, height_);
    const qreal barWidth = from.width + (to.width - from.width) * t;
    const qreal opacity = from.opacity + (to.opacity - from.opacity) * t;
    if (opacity <= 0)
        return;
    painter.setOpacity(opacity);
    painter.fillPath(Kit::capsule(QRectF(0, 0, barWidth, height_)), color_);
}
