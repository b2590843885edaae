/*
 * Draws a line of text that rolls from the old figure to the new one. setText() keeps both strings
 * and starts the transition, paintEvent() places them by its progress, and the finished signal
 * drops the old one so that sizeHint() narrows again.
 */
#include "ui/screens/overview/RollingBytes.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/Transition.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

RollingBytes::RollingBytes(QWidget* parent)
    : QWidget(parent)
    , transition_(new Transition(400, this))
{
    setFont(Font::system(30, QFont::Black, true));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Once the old figure has rolled away, its width goes with it.
    connect(transition_, &Transition::finished, this, [this] {
        previous_.clear();
        updateGeometry();
    });
}

void RollingBytes::setText(const QString& text)
{
    // The same figure again must not roll, since callers may set it on every refresh.
    if (text == text_)
        return;
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::words);
    // During a roll this takes the figure still arriving; the one leaving before it is dropped at
    // once.
    previous_ = text_;
    text_ = text;
    transition_->start();
    // A transition already at its end after start() has nothing to roll, so the old text must not
    // widen the hint.
    if (transition_->progress() >= 1.0)
        previous_.clear();
    updateGeometry();
}

QSize RollingBytes::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(std::max(metrics.horizontalAdvance(text_), metrics.horizontalAdvance(previous_)))),
                 int(std::ceil(metrics.height())));
}

void RollingBytes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setClipRect(rect());
    const qreal progress = transition_->progress();
    // At height 40 and progress 0.25 the shift is 30: the new text sits 30 below its place, the
    // old one 10 above.
    const qreal shift = height() * (1.0 - progress);
    if (progress < 1.0 && !previous_.isEmpty()) {
        painter.setPen(Theme::at(Theme::textPrimary, 1.0 - progress));
        painter.drawText(QRectF(rect()).translated(0, shift - height()), Qt::AlignLeft | Qt::AlignVCenter, previous_);
    }
    painter.setPen(Theme::at(Theme::textPrimary, progress));
    painter.drawText(QRectF(rect()).translated(0, shift), Qt::AlignLeft | Qt::AlignVCenter, text_);
}
