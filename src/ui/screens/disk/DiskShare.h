#pragma once

#include <QColor>
#include <QString>

// One slice of the used and free space, as the Disk screen's bar, legend, ring and categories
// show it.
struct DiskShare {
    QString id; // the kind's title, "system" or "free"
    QString title;
    QColor color;
    qint64 bytes = 0;
    QString detail;
};
