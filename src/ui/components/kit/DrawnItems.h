#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

// A widget that paints items a person can pick without a widget for each (a map's tiles): it
// tells them here, in reading order, so a screen reader finds the widget as a list and each item
// in it, named and described by the words painted on it, and can press one.
class DrawnItems {
public:
    struct Item {
        QString name;
        QString description;
        QRectF rect; // in the widget's own coordinates
    };

    virtual ~DrawnItems() = default;
    virtual QList<Item> drawnItems() const = 0;
    // Does what a click on item `index` does.
    virtual void pressItem(qsizetype index) = 0;
};

#define DrawnItems_iid "com.vantrell.brimwick.DrawnItems"
Q_DECLARE_INTERFACE(DrawnItems, DrawnItems_iid)
