#pragma once

#include <QAccessible>
#include <QList>

#include <algorithm>

#include <functional>

// The interfaces of a widget's parts that have no widget of their own (a segmented control's
// options, a map's tiles), each known by its place among the parts. They are made when first
// asked for and registered with Qt's cache, which owns them; they go with the widget's interface.
class PartInterfaces {
public:
    using Make = std::function<QAccessibleInterface*(qsizetype index)>;

    explicit PartInterfaces(Make make)
        : make_(std::move(make))
    {
    }
    PartInterfaces(const PartInterfaces&) = delete;
    PartInterfaces& operator=(const PartInterfaces&) = delete;

    ~PartInterfaces()
    {
        for (QAccessible::Id id : std::as_const(ids_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The part at `index` of the `count` there are now; none outside them.
    QAccessibleInterface* at(int index, int count)
    {
        if (index < 0 || index >= count)
            return nullptr;
        while (ids_.size() <= index)
            ids_.append(QAccessible::registerAccessibleInterface(make_(ids_.size())));
        return QAccessible::accessibleInterface(ids_[index]);
    }

    // The place of `part` among the `count` there are now, or -1.
    int indexOf(const QAccessibleInterface* part, int count) const
    {
        const qsizetype made = std::min<qsizetype>(ids_.size(), count);
        for (qsizetype i = 0; i < made; ++i) {
            if (QAccessible::accessibleInterface(ids_[i]) == part)
                return int(i);
        }
        return -1;
    }

private:
    Make make_;
    QList<QAccessible::Id> ids_;
};
