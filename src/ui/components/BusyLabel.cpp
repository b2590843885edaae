/*
 * Shows work in progress as a ring of fading spokes beside a line of text. A looping animation
 * counts through the spokes, each new count requests a repaint, and the paint code derives every
 * spoke's brightness from that count. The animation runs only between the show and hide events.
 */
#include "ui/components/BusyLabel.h"

#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/KitRows.h"
#include "ui/components/kit/Transition.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kSide = 16;
constexpr int kSpokes = 12;
constexpr int kTurnMs = 1000;

} // namespace

Spinner::Spinner(QWidget* parent)
    : QWidget(parent)
    , turn_(new QVariantAnimation(this))
{
    setFixedSize(kSide, kSide);
    // Whole spokes per step, as the platform's spinner ticks rather than glides.
    turn_->setStartValue(0);
    // Integer end values make the animation yield whole numbers, a new one about every 83 ms. The
    // end value 12 is the same position as 0, which the modulo in paintEvent folds together.
    turn_->setEndValue(kSpokes);
    turn_->setDuration(kTurnMs);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // With animations off the turn never starts, and paintEvent draws a still ring led by spoke 0.
    if (Kit::animationsEnabled())
        turn_->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    // A hidden spinner would otherwise keep its endless loop ticking.
    turn_->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kSide / 2.0, kSide / 2.0);
    const int lead = turn_->state() == QAbstractAnimation::Running ? turn_->currentValue().toInt() % kSpokes : 0;
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is brightest; those behind it fade.
        const int behind = (lead - i + kSpokes) % kSpokes;
        // Runs from 0.85 at the lead down to 0.25 at the spoke 11 behind. With the lead at 2,
        // spoke 3 gives (2 - 3 + 12) % 12 = 11, the faintest; adding kSpokes keeps the remainder
        // from going negative.
        const qreal opacity = 0.85 - 0.6 * behind / (kSpokes - 1);
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.setPen(QPen(Theme::at(Qt::white, opacity), 1.6, Qt::SolidLine, Qt::RoundCap));
        // The line points up before rotation, so spoke 3 lies at 90 degrees clockwise. Its round
        // cap adds 0.8 to the 7, which stays inside the half side of 8.
        painter.drawLine(QPointF(0, -3.6), QPointF(0, -7));
        painter.restore();
    }
}

BusyLabel::BusyLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(new KitText(text, Font::system(13), Theme::textSecondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new Spinner);
    row->addWidget(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Kit::markRestingPlace(text_, Kit::RestingPlace::status);
}

void BusyLabel::setText(const QString& text)
{
    text_->setText(text);
}
