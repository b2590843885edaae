#include "ui/components/KitToggle.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/Transition.h"

#include <QPainter>

namespace {

// The platform switch at its regular and small sizes.
constexpr QSizeF kRegular {38, 22};
constexpr QSizeF kSmall {32, 18};
constexpr qreal kKnobInset = 1.5;

} // namespace

KitToggle::KitToggle(bool on, Size size, QWidget* parent)
    : QAbstractButton(parent)
    , track_(size == Size::small ? kSmall : kRegular)
{
    setCheckable(true);
    setChecked(on);
    // Made after the first state is set, so that state shows as it is, not eased into.
    transition_ = new Transition(200, this);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize KitToggle::sizeHint() const
{
    return track_.toSize();
}

void KitToggle::checkStateSet()
{
    if (isChecked() == restingOn_)
        return;
    restingOn_ = isChecked();
    if (transition_)
        transition_->start();
}

void KitToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);

    // 0 is off, 1 is on; the knob and the tint ease between them.
    const qreal t = transition_->progress();
    const qreal on = isChecked() ? t : 1.0 - t;
    const QRectF track(QPointF(0, 0), track_);
    painter.fillPath(Kit::capsule(track), Theme::at(Qt::white, 0.16));
    painter.fillPath(Kit::capsule(track), Theme::at(Theme::accent, on));

    const qreal knob = track_.height() - 2 * kKnobInset;
    const qreal left = kKnobInset + on * (track_.width() - knob - 2 * kKnobInset);
    const QRectF knobRect(left, kKnobInset, knob, knob);
    painter.setPen(QPen(Theme::at(Qt::black, 0.25), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}
