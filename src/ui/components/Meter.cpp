#include "ui/components/Meter.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/Transition.h"

#include <QPainter>

#include <cmath>

namespace {

// The smallest change of the bar's opacity worth a frame of its fade.
constexpr qreal kOpacityStep = 1.0 / 32;

// A live screen eases dozens of meters after every sample. Stepping them 15 times a second
// keeps a bar a few pixels long smooth to the eye, and each step repaints them all at once: the
// window draws a quarter as often as at the rate of the controls a user moves by hand.
constexpr int kStepMs = 67;

} // namespace

Meter::Meter(double value, const QColor& color, qreal height, QWidget* parent)
    : QWidget(parent)
    , value_(value)
    , shown_(value)
    , previous_(value)
    , color_(color)
    , height_(height)
    , transition_(new Transition(400, this, kStepMs))
{
    setFixedHeight(int(std::ceil(height)));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A frame of the easing is drawn once the bar has moved a device pixel; the last one always.
    transition_->setStepFilter([this] {
        const qreal progress = transition_->progress();
        const KitGeometry::MeterBar bar = barAt(progress);
        return progress >= 1 ? !drawn_ || bar.width != drawn_->width || bar.opacity != drawn_->opacity
                             : differsFromDrawn(bar);
    });
}

void Meter::setValue(double value)
{
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    value_ = value;
    // A meter not drawn yet (a row just added) has no bar to ease from: it shows its value.
    if (!drawn_) {
        previous_ = shown_ = value_;
        update();
        return;
    }
    // The samples of a live screen mostly move the bar by a fraction of a pixel: easing each of
    // them would repaint 60 times a second for nothing to see.
    if (!differsFromDrawn(KitGeometry::meterBar(value_, width(), height_)))
        return;
    previous_ = shown_;
    shown_ = value_;
    transition_->start();
}

bool Meter::isMoving() const
{
    return transition_->isRunning();
}

void Meter::setColor(const QColor& color)
{
    // Live screens set the colour with every sample; only a new one is worth a repaint.
    if (color == color_)
        return;
    color_ = color;
    update();
}

QSize Meter::sizeHint() const
{
    return QSize(100, int(std::ceil(height_)));
}

KitGeometry::MeterBar Meter::barAt(qreal progress) const
{
    // Both ends follow the current width, so a resize during the easing stays in step.
    const KitGeometry::MeterBar from = KitGeometry::meterBar(previous_, width(), height_);
    const KitGeometry::MeterBar to = KitGeometry::meterBar(shown_, width(), height_);
    return {from.width + (to.width - from.width) * progress, from.opacity + (to.opacity - from.opacity) * progress};
}

bool Meter::differsFromDrawn(const KitGeometry::MeterBar& bar) const
{
    return !drawn_ || std::abs(bar.width - drawn_->width) * drawnScale_ >= 1
        || std::abs(bar.opacity - drawn_->opacity) >= kOpacityStep;
}

void Meter::resizeEvent(QResizeEvent*)
{
    // The whole bar is drawn again anyway: a change held back goes with it.
    shown_ = value_;
}

void Meter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Kit::capsule(QRectF(0, 0, width(), height_)), Theme::track);

    const KitGeometry::MeterBar bar = barAt(transition_->progress());
    drawn_ = bar;
    // Device pixels per point where it was drawn, kept for the checks made at every step.
    drawnScale_ = devicePixelRatioF();
    if (bar.opacity <= 0)
        return;
    painter.setOpacity(bar.opacity);
    painter.fillPath(Kit::capsule(QRectF(0, 0, bar.width, height_)), color_);
}
