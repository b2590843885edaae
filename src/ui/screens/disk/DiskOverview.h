#pragma once

#include "ui/screens/disk/DiskShare.h"

#include <QHash>
#include <QList>
#include <QWidget>

class Donut;
class KitText;
class ScrollColumn;
class ShareRow;
class StackedBar;

// The Disk screen's overview: where the space goes by kind of content, as a bar with its
// legend, a ring of the used space and a list of categories.
class DiskOverview : public QWidget {
    Q_OBJECT
public:
    explicit DiskOverview(QWidget* parent = nullptr);

    void setShares(const QList<DiskShare>& shares, qint64 usedSpace, qint64 freeSpace);

private:
    QWidget* makeBarPanel();
    QWidget* makeRingPanel();
    QWidget* makeCategoriesPanel();
    void setLegend(const QList<DiskShare>& shares);

    StackedBar* bar_ = nullptr;
    QWidget* legend_ = nullptr;
    QList<QPair<QString, QString>> legendShown_;
    Donut* donut_ = nullptr;
    KitText* used_ = nullptr;
    KitText* usedShare_ = nullptr;
    ScrollColumn* categories_ = nullptr;
    QHash<QString, ShareRow*> rows_;
};
