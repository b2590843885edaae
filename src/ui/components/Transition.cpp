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

} // namespace Kit

namespace {

// The platform's ease-out timing: a cubic Bézier from (0, 0) to (1, 1) with control points
// (0, 0) and (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

Transition::Transition(int durationMs, QWidget* target)
    : QObject(target)
    , m_target(target)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easeOut());
    connect(m_animation, &QVariantAnimation::valueChanged, m_target, qOverload<>(&QWidget::update));
}

void Transition::start()
{
    m_animation->stop();
    if (Kit::animationsEnabled())
        m_animation->start();
    m_target->update();
}

qreal Transition::progress() const
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return 1.0;
    return m_animation->currentValue().toReal();
}
