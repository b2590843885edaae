/*
 * Records a widget's part in a screen as dynamic properties on the widget itself, so there is no
 * separate table to keep in step and the marks go when the widget does. The marking functions
 * write the properties, and the queries read them back, an unset one counting as unmarked. To find
 * the row or screen around a widget, the parents are climbed until a mark turns up.
 */
#include "ui/components/kit/KitRows.h"

#include "ui/components/kit/ChangeNotices.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRow[] = "kitRow";
constexpr char kKey[] = "kitRowKey";
constexpr char kScreen[] = "kitScreen";
constexpr char kRestingPlace[] = "kitRestingPlace";
constexpr char kPageTabList[] = "kitPageTabList";
constexpr char kPageTab[] = "kitPageTab";
constexpr char kSelected[] = "kitSelected";

} // namespace

namespace Kit {

void markRow(QWidget* row, const QString& key)
{
    row->setProperty(kRow, true);
    row->setProperty(kKey, key);
    // A row the keyboard cannot reach is a row a screen reader user cannot land on.
    if (!(row->focusPolicy() & Qt::TabFocus))
        row->setFocusPolicy(Qt::StrongFocus);
}

bool isRow(const QWidget* widget)
{
    return widget && widget->property(kRow).toBool();
}

QWidget* rowOf(const QWidget* widget)
{
    // The climb starts at the widget itself and ends before a window is tested, so a dialog's
    // contents never find a row in the window behind it.
    for (auto* at = const_cast<QWidget*>(widget); at && !at->isWindow(); at = at->parentWidget()) {
        if (isRow(at))
            return at;
    }
    return nullptr;
}

QString rowKey(const QWidget* row)
{
    const QString key = row->property(kKey).toString();
    if (!key.isEmpty())
        return key;
    // Without a key the name comes from the accessible interface; with neither, the result is
    // empty.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(row));
    return iface ? iface->text(QAccessible::Name) : QString();
}

void markPageTabList(QWidget* list)
{
    list->setProperty(kPageTabList, true);
}

bool isPageTabList(const QWidget* widget)
{
    return widget && widget->property(kPageTabList).toBool();
}

void markPageTab(QWidget* tab)
{
    tab->setProperty(kPageTab, true);
}

bool isPageTab(const QWidget* widget)
{
    return widget && widget->property(kPageTab).toBool();
}

void setPageTabSelected(QWidget* tab, bool selected)
{
    // Setting the same state again tells nothing. A tab never set counts as not selected.
    if (isPageTabSelected(tab) == selected)
        return;
    // This runs while the property still holds the old state, and noteChange once the new one can
    // be read.
    rememberTold(tab);
    tab->setProperty(kSelected, selected);
    noteChange(tab, Told::selected);
}

bool isPageTabSelected(const QWidget* tab)
{
    return tab->property(kSelected).toBool();
}

void markRestingPlace(QWidget* place, RestingPlace kind)
{
    // Stored one higher than the enum, since an unset property reads as 0: status, whose value is
    // 0, is kept as 1 and restingPlaceKind takes the 1 off again.
    place->setProperty(kRestingPlace, int(kind) + 1);
    // It can hold the focus the program gives it, and tells a reader so, but Tab passes it by.
    place->setFocusPolicy(Qt::ClickFocus);
}

std::optional<RestingPlace> restingPlaceKind(const QWidget* widget)
{
    const int kind = widget->property(kRestingPlace).toInt();
    if (kind == 0)
        return std::nullopt;
    return RestingPlace(kind - 1);
}

void markScreen(QWidget* screen)
{
    screen->setProperty(kScreen, true);
}

bool isScreen(const QWidget* widget)
{
    return widget && widget->property(kScreen).toBool();
}

QWidget* screenOf(const QWidget* widget)
{
    // The nearest marked ancestor wins, so a screen inside another is found first.
    for (auto* at = const_cast<QWidget*>(widget); at && !at->isWindow(); at = at->parentWidget()) {
        if (isScreen(at))
            return at;
    }
    return nullptr;
}

} // namespace Kit
