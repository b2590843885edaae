#pragma once

#include "ui/screens/monitor/ProcessDisplay.h"

#include <QHash>
#include <QWidget>

class BusyLabel;
class MonitorStore;
class ProcessRow;
class QStackedWidget;
class ScrollColumn;
class Segmented;

// The card "Apps and processes": the busiest process groups the store publishes, by CPU or by
// memory, each with a CPU bar and a memory bar; a waiting line while there are none. The sort
// choice belongs to the screen, which hands it over by reference.
class ProcessPanel : public QWidget {
    Q_OBJECT
public:
    ProcessPanel(MonitorStore& monitor, ProcessSort& sort, QWidget* parent = nullptr);

    // The rows shown, in order.
    QList<ProcessRow*> shownRows() const;
    ScrollColumn* list() const { return list_; }

private:
    void refresh();

    MonitorStore& monitor_;
    ProcessSort& sort_;
    Segmented* order_;
    QStackedWidget* body_;
    ScrollColumn* list_;
    BusyLabel* waiting_;
    QHash<QString, ProcessRow*> rows_; // by group id
};
