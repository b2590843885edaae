#include "ui/components/kit/KitKeyboard.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <functional>

namespace {

constexpr qreal kRingWidth = 2;
constexpr qreal kRingRadius = 8;

// The ring drawn around the control that has the keyboard's focus. Qt's focus frame follows the
// control as it moves and is left out of what screen readers are told.
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent, kRingWidth));
        const qreal half = kRingWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRingRadius, kRingRadius);
    }
};

// Whether focus that arrived this way came from the keyboard (or from the program on the user's
// behalf, as an alert focusing its cancel button); a click or a window coming forward shows no
// ring.
bool showsRing(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason;
}

// The widgets under `widget` in the order they are laid out (those that take Tab, or all of
// them): each layout's items in turn, nested layouts and widgets in place, then whatever sits
// outside a layout.
void collectInLayoutOrder(QWidget* widget, QList<QWidget*>& order, bool everyWidget = false)
{
    QList<QWidget*> visited;
    auto take = [&](QWidget* part) {
        if (everyWidget || (part->focusPolicy() & Qt::TabFocus))
            order.append(part);
        collectInLayoutOrder(part, order, everyWidget);
    };
    std::function<void(QLayout*)> walkLayout = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* part = item->widget(); part && part->parentWidget() == widget && !part->isWindow()) {
                visited.append(part);
                take(part);
            } else if (QLayout* inner = item->layout()) {
                walkLayout(inner);
            }
        }
    };
    if (widget->layout())
        walkLayout(widget->layout());
    for (QObject* child : widget->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && !part->isWindow() && !visited.contains(part))
            take(part);
    }
}

// Tab follows the reading order of the window's layout rather than the order its widgets were
// made in: screens add rows and headings as the scan finds them.
void orderTabByLayout(QWidget* window)
{
    QList<QWidget*> order;
    collectInLayoutOrder(window, order);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The next row of the same list in `forward` direction: a widget of the same kind standing in
// the same column, in the order Tab follows. The list's ends are where the arrows stop.
QWidget* neighbourRow(QWidget* row, bool forward)
{
    QList<QWidget*> order;
    collectInLayoutOrder(row->window(), order);
    const qsizetype from = order.indexOf(row);
    if (from < 0)
        return nullptr;
    const int step = forward ? 1 : -1;
    const int left = row->mapTo(row->window(), QPoint()).x();
    for (qsizetype at = from + step; at >= 0 && at < order.size(); at += step) {
        QWidget* other = order.at(at);
        if (other->metaObject() == row->metaObject() && other->isVisible() && other->isEnabled()
            && other->width() == row->width() && other->mapTo(other->window(), QPoint()).x() == left)
            return other;
    }
    return nullptr;
}

class Keyboard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the program passes here: only focus and key events are looked at.
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        switch (type) {
        case QEvent::FocusIn:
            follow(widget, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                orderTabByLayout(widget->window());
                return false;
            }
            return widget == QApplication::focusWidget() && press(widget, key);
        }
        default:
            return false;
        }
    }

private:
    void follow(QWidget* widget, Qt::FocusReason reason)
    {
        if (widget->isWindow() || !showsRing(reason)) {
            if (ring_)
                ring_->setWidget(nullptr);
            return;
        }
        // The ring lives beside its control and goes when that control's parent does.
        if (!ring_)
            ring_ = new FocusRing;
        ring_->setWidget(widget);
    }

    bool press(QWidget* widget, QKeyEvent* key)
    {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if ((!button && !Kit::isRow(widget)) || !widget->isEnabled())
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!button)
                return false;
            if (!key->isAutoRepeat())
                button->click();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const bool forward = key->key() == Qt::Key_Down;
            // A list that makes only the rows in sight has the neighbours of a row in sight made.
            reveal(widget);
            if (QWidget* next = neighbourRow(widget, forward)) {
                reveal(next);
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
            // The row at a list's end keeps the focus: left to itself, a button passes the arrows
            // on as Tab.
            return neighbourRow(widget, !forward) != nullptr;
        }
        default:
            return false;
        }
    }

    static void reveal(QWidget* row)
    {
        for (QWidget* above = row->parentWidget(); above; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                area->ensureWidgetVisible(row, 0, 0);
                return;
            }
        }
    }

    QPointer<FocusRing> ring_;
};

} // namespace

namespace Kit {

void installKeyboard()
{
    qApp->installEventFilter(new Keyboard(qApp));
}

QList<QWidget*> tabOrder(QWidget* widget)
{
    QList<QWidget*> order;
    collectInLayoutOrder(widget, order);
    return order;
}

QList<QWidget*> readingOrder(QWidget* widget)
{
    QList<QWidget*> order;
    collectInLayoutOrder(widget, order, true);
    return order;
}

} // namespace Kit
