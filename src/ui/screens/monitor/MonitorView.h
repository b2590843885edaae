#pragma once

#include "ui/screens/monitor/ProcessDisplay.h"

#include <QWidget>

class AppState;
class DiskTile;
class HealthBadge;
class KitButton;
class LowDiskBanner;
class MonitorStore;
class Page;

// The Monitor screen: the machine's model, uptime and sampling state over eight live tiles, a
// banner when the disk is nearly full, and the busiest apps and processes. While it is shown
// it keeps the store sampling, process table included; leaving gives both back and ends a pause.
class MonitorView : public QWidget {
    Q_OBJECT
public:
    MonitorView(AppState& state, MonitorStore& monitor, QWidget* parent = nullptr);
    ~MonitorView() override;

    QString subtitle() const;
    // The free share of the home volume as the central state knows it.
    double diskFree() const;
    LowDiskBanner* banner() const { return banner_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHeaderControls();
    QWidget* makeContent();
    void refresh();
    void arrive();
    void leave();

    AppState& state_;
    MonitorStore& monitor_;
    ProcessSort sort_ = ProcessSort::cpu;
    bool registered_ = false;
    Page* page_ = nullptr;
    HealthBadge* health_ = nullptr;
    KitButton* pause_ = nullptr;
    KitButton* resume_ = nullptr;
    DiskTile* disk_ = nullptr;
    LowDiskBanner* banner_ = nullptr;
};
