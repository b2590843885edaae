#include "ui/components/ContextMenu.h"

#include <QMenu>

namespace ContextMenu {

QMenu* popUp(QWidget* owner, const QPoint& at, const std::function<void(QMenu&)>& fill)
{
    auto* menu = new QMenu(owner);
    fill(*menu);
    // Deleted from the event loop: a chosen item's action runs after the menu has hidden.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(owner->mapToGlobal(at));
    return menu;
}

} // namespace ContextMenu
