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

    void setShares(const QList<DiskShare>& shares, qint64 totalSpace, qint64 freeSpace);

private:
    QWidget* makeBarPanel();
    QWidget* makeRingPanel();
    QWidget* makeCategoriesPanel();
    void setLegend(const QList<DiskShare>& shares);

    StackedBar* m_bar = nullptr;
    QWidget* m_legend = nullptr;
    QList<QPair<QString, QString>> m_legendShown;
    Donut* m_donut = nullptr;
    KitText* m_used = nullptr;
    KitText* m_usedShare = nullptr;
    ScrollColumn* m_categories = nullptr;
    QHash<QString, ShareRow*> m_rows;
};
