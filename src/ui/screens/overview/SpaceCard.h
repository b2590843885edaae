#pragma once

#include "ui/components/StackedBar.h"

#include <QList>
#include <QWidget>

#include <array>

class AppState;
class Badge;
class KitButton;
class KitText;
class LegendItem;
class RollingBytes;

// The Overview's top card: free space against the total, one bar splitting the disk into used
// space, each tier's junk and free space, and once a scan has been done what could be cleared,
// with a button that ticks the safe part and opens the Clean screen.
class SpaceCard : public QWidget {
    Q_OBJECT
public:
    explicit SpaceCard(AppState& state, QWidget* parent = nullptr);

    // The free share of the disk; 1 when there is no total to divide by.
    static double freeFraction(qint64 freeSpace, qint64 totalSpace);
    // What is in use and is not junk; may be below 0 when the sizes are older than the space.
    static qint64 used(qint64 usedSpace, qint64 junk);
    // Used, one per tier in tier order, then free. Values below 0 count as 0.
    static QList<StackedBar::Segment> segments(qint64 freeSpace, qint64 usedSpace,
                                               const std::array<qint64, 3>& tierBytes);

private:
    void refresh();

    AppState& state_;
    RollingBytes* free_;
    KitText* total_;
    Badge* full_;
    QWidget* clearable_;
    KitText* clearAmount_;
    KitButton* cleanSafe_;
    StackedBar* bar_;
    LegendItem* usedLegend_;
    std::array<LegendItem*, 3> tierLegends_;
    LegendItem* freeLegend_;
};
