#pragma once

#include <QEasingCurve>
#include <QObject>

#include <functional>

class QTimeLine;
class QWidget;

namespace Kit {

// The spring state changes arrive with (response 0.35 s, critically damped: no overshoot), as an
// easing curve over `springMs`, by when it has settled to a thousandth.
inline constexpr int springMs = 500;
QEasingCurve spring();

// One switch for every kit animation: tests and screenshots turn it off so each change shows
// its final look at once.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

// The platform's ease-out timing curve.
QEasingCurve easeOut();

// Brings `widget` in from transparent over `durationMs` on the ease-out curve; with animations
// off it shows at once.
void fadeIn(QWidget* widget, int durationMs);

} // namespace Kit

// A progress from 0 to 1 on the platform's ease-out curve that repaints its widget on every
// step, or on the steps its filter lets through. With animations off it is always at 1.
class Transition : public QObject {
    Q_OBJECT
public:
    // About 60 steps a second, for what a user moves by hand.
    static constexpr int smoothStepMs = 16;

    // Steps every `stepMs`. Transitions started together with the same step are drawn in the
    // same repaint, so a screen that moves many small things at once repaints once per step.
    Transition(int durationMs, QWidget* target, int stepMs = smoothStepMs);

    // Restarts from 0; the widget reads progress() while painting.
    void start();
    qreal progress() const;
    bool isRunning() const;
    // Repaints only on the steps for which `worthDrawing` holds (at each step, progress() is
    // where it has got to): a widget whose picture barely moves need not be drawn 60 times a
    // second. Empty: every step.
    void setStepFilter(std::function<bool()> worthDrawing);

signals:
    // The progress has reached 1 by itself.
    void finished();

private:
    QWidget* target_;
    QTimeLine* timeline_;
    std::function<bool()> worthDrawing_;
};
