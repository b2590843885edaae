#pragma once

#include <QObject>
#include <QStringList>

// A widget that paints its own words instead of holding a kit text: it tells them here, in reading
// order, so a screen reader hears what the eye reads. The kit's accessibility publishes them as
// the widget's own static text, or as words of the row or button it is drawn on.
class DrawnWords {
public:
    virtual ~DrawnWords() = default;
    virtual QStringList drawnWords() const = 0;
};

#define DrawnWords_iid "com.vantrell.brimwick.DrawnWords"
Q_DECLARE_INTERFACE(DrawnWords, DrawnWords_iid)
