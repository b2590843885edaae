#pragma once

#include <QList>

class QStackedWidget;
class QWidget;

namespace ScreenFrame {

// The forms of a screen's body (an empty state, a list, ...), one shown at a time, taking all
// the room under the page header.
QStackedWidget* body(const QList<QWidget*>& forms);

// Makes `page` fill `screen`.
void fill(QWidget* screen, QWidget* page);

} // namespace ScreenFrame
