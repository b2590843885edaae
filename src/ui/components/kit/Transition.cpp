#include "ui/components/kit/Transition.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QTimeLine>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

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

namespace {

// A critically damped spring released from 0 towards 1: 1 - (1 + wt) e^(-wt), with w = 2 pi /
// response, on a clock scaled so that 1 is `springMs`; ends exactly at 1.
qreal criticallyDamped(qreal progress)
{
    if (progress >= 1)
        return 1;
    constexpr qreal response = 0.35;
    const qreal wt = 2 * M_PI / response * progress * springMs / 1000.0;
    return 1 - (1 + wt) * std::exp(-wt);
}

} // namespace

QEasingCurve spring()
{
    QEasingCurve curve;
    curve.setCustomType(criticallyDamped);
    return curve;
}

// The platform's ease-out timing: a cubic Bézier from (0, 0) to (1, 1) with control points
// (0, 0) and (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

void fadeIn(QWidget* widget, int durationMs)
{
    if (!g_animationsEnabled)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easeOut());
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toReal()); });
    // An effect left in place would draw the widget through an offscreen copy for good.
    QObject::connect(animation, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Kit

Transition::Transition(int durationMs, QWidget* target, int stepMs)
    : QObject(target)
    , target_(target)
    , timeline_(new QTimeLine(durationMs, this))
{
    timeline_->setUpdateInterval(stepMs);
    timeline_->setEasingCurve(Kit::easeOut());
    connect(timeline_, &QTimeLine::valueChanged, target_, [this] {
        if (!worthDrawing_ || worthDrawing_())
            target_->update();
    });
    connect(timeline_, &QTimeLine::finished, this, &Transition::finished);
}

void Transition::setStepFilter(std::function<bool()> worthDrawing)
{
    worthDrawing_ = std::move(worthDrawing);
}

bool Transition::isRunning() const
{
    return timeline_->state() == QTimeLine::Running;
}

void Transition::start()
{
    timeline_->stop();
    if (Kit::animationsEnabled())
        timeline_->start();
    // The first step is drawn through the filter, which knows whether it shows anything new.
    if (!worthDrawing_ || !isRunning())
        target_->update();
}

qreal Transition::progress() const
{
    if (!isRunning())
        return 1.0;
    return timeline_->currentValue();
}
