#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

namespace ContextMenu {

// Opens the context menu of `owner` at `at` (in the owner's coordinates), with the items `fill`
// gives it, and returns at once: a menu run in a loop of its own would hold up the press of an
// assistive tool until it closed. The menu belongs to `owner` and goes with it (a row rebuilt
// while its menu is open), and deletes itself once closed.
QMenu* popUp(QWidget* owner, const QPoint& at, const std::function<void(QMenu&)>& fill);

} // namespace ContextMenu
