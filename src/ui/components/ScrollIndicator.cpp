/*
 * Draws a scroll handle over an area's right edge in answer to its vertical scroll bar. A change
 * of value places, shows and raises the widget and starts the timer that hides it; paintEvent
 * reads the bar afresh, so no scroll position is stored here.
 */
#include "ui/components/ScrollIndicator.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The same slim handle as the lists' indicator (ScrollColumn::useSlimIndicator).
constexpr int kWidth = 10;
constexpr qreal kHandleWidth = 6;
constexpr qreal kMargin = 2;
constexpr qreal kMinimumHandle = 28;

} // namespace

ScrollIndicator::ScrollIndicator(QAbstractScrollArea& area)
    : QWidget(&area)
    , area_(area)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    linger_.setSingleShot(true);
    linger_.setInterval(lingerMs);
    connect(&linger_, &QTimer::timeout, this, &QWidget::hide);
    connect(area.verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollIndicator::scrolled);
    area.installEventFilter(this);
}

void ScrollIndicator::scrolled()
{
    if (area_.verticalScrollBar()->maximum() <= 0)
        return;
    place();
    show();
    raise();
    update();
    // Starting a running timer restarts it, so steady scrolling keeps the handle up.
    linger_.start();
}

void ScrollIndicator::place()
{
    const QRect page = area_.viewport()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1: a page 300 wide from 0 gives 299 + 1
    // - 10 = 290.
    setGeometry(page.right() + 1 - kWidth, page.top(), kWidth, page.height());
}

bool ScrollIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &area_ && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void ScrollIndicator::paintEvent(QPaintEvent*)
{
    const QScrollBar& bar = *area_.verticalScrollBar();
    const qreal range = bar.maximum() - bar.minimum();
    if (range <= 0)
        return;
    const qreal track = height() - 2 * kMargin;
    // The handle takes the page's share of the content: with a height and page step of 400 and a
    // range of 1200, the track is 396 and the handle 396 * 400 / 1600 = 99.
    const qreal handle = std::clamp(track * bar.pageStep() / (range + bar.pageStep()), kMinimumHandle, track);
    // The value moves the handle through the room it leaves free: in the same example a value of
    // 600 gives 2 + 297 * 600 / 1200 = 150.5.
    const qreal top = kMargin + (track - handle) * (bar.value() - bar.minimum()) / range;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Kit::roundedRect(QRectF((kWidth - kHandleWidth) / 2, top, kHandleWidth, handle), 3),
                     Theme::at(Qt::white, 56 / 255.0));
}
