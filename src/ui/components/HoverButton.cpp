/*
 * Keeps a flag in step with the pointer entering and leaving, repaints each time and passes the
 * event on.
 */
#include "ui/components/HoverButton.h"

#include <QEnterEvent>

HoverButton::HoverButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
