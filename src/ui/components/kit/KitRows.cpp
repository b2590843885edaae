#include "ui/components/kit/KitRows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRow[] = "kitRow";
constexpr char kKey[] = "kitRowKey";
constexpr char kScreen[] = "kitScreen";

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
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(row));
    return iface ? iface->text(QAccessible::Name) : QString();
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
    for (auto* at = const_cast<QWidget*>(widget); at && !at->isWindow(); at = at->parentWidget()) {
        if (isScreen(at))
            return at;
    }
    return nullptr;
}

} // namespace Kit
