#pragma once

#include <QList>

class QWidget;

// Driving the kit from the keyboard: Enter presses the focused button, the up and down arrows
// move between the rows of a list, and the control reached by the keyboard wears a focus ring
// in the accent colour. (Tab, Shift+Tab and Space are Qt's own.)
namespace Kit {

// Once, after the application object.
void installKeyboard();

// The widgets under `widget` that take Tab, in the order Tab visits them: the order they are laid
// out in, which is the order they are read in.
QList<QWidget*> tabOrder(QWidget* widget);
// Every widget under `widget`, in that same order.
QList<QWidget*> readingOrder(QWidget* widget);

} // namespace Kit
