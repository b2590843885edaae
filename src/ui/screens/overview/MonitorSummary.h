#pragma once

#include "engine/monitor/SystemProbe.h"
#include "stores/MonitorStore.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>

class AppState;
class Badge;
class KitText;
class ReadingCell;

// The Overview's live card: CPU, memory, network and battery in a two-by-two grid, the health
// grade as its badge and one sentence on what needs attention. A click anywhere in it opens the
// Monitor screen. It starts nothing: the Overview keeps the readings coming while it is shown.
class MonitorSummary : public QWidget {
    Q_OBJECT
public:
    // One cell of the grid.
    struct Reading {
        QString label;
        QString icon;
        QString value;
        std::optional<double> meter; // none: no bar
        QColor color;
        QString caption;
        // How many characters at the end of the caption stay whole when it is cut.
        qsizetype captionKept = 0;
        bool operator==(const Reading&) const = default;
    };
    struct Message {
        QString title;
        QString text;
        bool operator==(const Message&) const = default;
    };
    struct Look {
        QString text;
        QColor color;
    };

    MonitorSummary(AppState& state, MonitorStore& monitor, QWidget* parent = nullptr);

    static Reading cpuReading(double cpu, int cores, std::span<const double> load);
    static Reading memoryReading(qint64 used, qint64 total, SystemProbe::Pressure pressure);
    static Reading networkReading(double down, double up);
    static Reading batteryReading(const std::optional<SystemProbe::Battery>& battery);
    // The advice sentence: low disk space first, then memory pressure. It does not follow the
    // health grade, so the two may disagree.
    static Message message(qint64 freeSpace, qint64 totalSpace, SystemProbe::Pressure pressure);
    static Look healthBadge(MonitorStore::Health health);

private:
    void refresh();

    AppState& state_;
    MonitorStore& monitor_;
    Badge* badge_;
    ReadingCell* cpu_;
    ReadingCell* memory_;
    ReadingCell* network_;
    ReadingCell* battery_;
    KitText* title_;
    KitText* text_;
};
