/*
 * Runs a value from 0 to 1 and repaints the target widget at each step; the target reads
 * progress() as it paints. One switch, shared by the whole program, makes later starts skip
 * straight to the end.
 */
#include "ui/components/Transition.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

namespace Kit {

namespace {
bool g_animationsEnabled = true;
}

void setAnimationsEnabled(bool enabled)
{
    g_animationsEnabled = enabled;
}

bool animationsEnabled()
{
    return g_animationsEnabled;
}

// A cubic Bézier from (0, 0) to (1, 1) with control points (0, 0) and (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace Kit

Transition::Transition(int durationMs, QWidget* target)
    : QObject(target)
    , target_(target)
    , animation_(new QVariantAnimation(this))
{
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(Kit::easeOut());
    connect(animation_, &QVariantAnimation::valueChanged, target_, qOverload<>(&QWidget::update));
}

void Transition::start()
{
    // Starting a running animation does nothing in Qt, so it is stopped first to begin again from
    // 0.
    animation_->stop();
    if (Kit::animationsEnabled())
        animation_->start();
    // With animations off no step arrives, so this repaint is what shows the end state.
    target_->update();
}

qreal Transition::progress() const
{
    // Not yet started, stopped and finished all read as 1, the settled look.
    if (animation_->state() != QAbstractAnimation::Running)
        return 1.0;
    return animation_->currentValue().toReal();
}
