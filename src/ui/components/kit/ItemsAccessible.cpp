/*
 * Gives a widget that implements DrawnItems an accessible list with one child for each drawn item.
 * The list counts its children from drawnItems() and gets them through PartInterfaces, whose maker
 * builds an ItemAccessible from the widget and an index. An item stores no name or rectangle: its
 * validity, texts, place and press go through item(), which asks the widget again. An interface
 * held after its item or widget has gone therefore answers as invalid and empty.
 */
#include "ui/components/kit/ItemsAccessible.h"

#include "ui/components/kit/DrawnItems.h"
#include "ui/components/kit/PartInterfaces.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

// Null when the widget does not implement DrawnItems. The callers here use the result unchecked,
// so kitInterface makes the same cast before it calls itemsInterface().
DrawnItems* itemsOf(QWidget* widget)
{
    return qobject_cast<DrawnItems*>(widget);
}

// One item. It is found again by its place among the items at every question, so it follows the
// widget to whatever it shows next.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QWidget* widget, qsizetype index)
        : widget_(widget)
        , index_(index)
    {
    }

    bool isValid() const override { return item().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        const std::optional<DrawnItems::Item> shown = item();
        if (!shown)
            return {};
        if (t == QAccessible::Name)
            return shown->name;
        if (t == QAccessible::Description)
            return shown->description;
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !widget_ || !widget_->isVisible();
        state.disabled = widget_ && !widget_->isEnabled();
        return state;
    }

    QRect rect() const override
    {
        const std::optional<DrawnItems::Item> shown = item();
        if (!shown)
            return {};
        // Rounds outwards, so the whole item is covered: a left edge of 10.4 and a width of 20.2
        // become 10 and 21.
        const QRect local = shown->rect.toAlignedRect();
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast picks the action base's own address; a plain `this` turned into void* would
        // point at the wrong base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // item() must be asked before widget_ is used, as it is empty once the widget is gone. It
        // also stops a press on an index no longer shown.
        if (action == pressAction() && item() && widget_->isEnabled())
            itemsOf(widget_)->pressItem(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<DrawnItems::Item> item() const
    {
        if (!widget_)
            return std::nullopt;
        const QList<DrawnItems::Item> items = itemsOf(widget_)->drawnItems();
        // With two items left, index 2 gives none.
        return index_ < items.size() ? std::optional(items[index_]) : std::nullopt;
    }

    // Becomes null when the widget is destroyed, which a reader's held interface may outlive.
    QPointer<QWidget> widget_;
    qsizetype index_;
};

class ItemsAccessible : public QAccessibleWidget {
public:
    explicit ItemsAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::List)
        , items_([widget](qsizetype index) { return new ItemAccessible(widget, index); })
    {
    }

    int childCount() const override { return int(itemsOf(widget())->drawnItems().size()); }
    QAccessibleInterface* child(int index) const override { return items_.at(index, childCount()); }
    int indexOfChild(const QAccessibleInterface* child) const override { return items_.indexOf(child, childCount()); }

private:
    mutable PartInterfaces items_;
};

} // namespace

namespace Kit {

// The caller owns the result; kitInterface hands it on to Qt, which keeps and deletes it.
QAccessibleInterface* itemsInterface(QWidget* widget)
{
    return new ItemsAccessible(widget);
}

} // namespace Kit
