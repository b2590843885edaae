#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class AIStore;
class AppState;
class AppsStore;
class BusyLabel;
class DiskStore;
class Insights;
class KitButton;
class MonitorStore;
class Page;
class QScrollArea;
class QVBoxLayout;
class StatTile;

// The dashboard the window opens on: free space and junk, cleaning, system health and AI use,
// the largest places, applications and files, and four totals, with one button that starts
// every scan. While it is shown it keeps the live readings coming and fills in the application
// and AI figures still missing after a scan.
class OverviewView : public QWidget {
    Q_OBJECT
public:
    // `machineName`: the name the command line gives the machine, if any.
    OverviewView(AppState& state, std::optional<QString> machineName, QWidget* parent = nullptr);
    ~OverviewView() override;

    // How many rows each insights list gets in a content area this high: 0 (no insights row)
    // or 3 to 6.
    static int insightRows(double height);

    QString subtitle() const;
    // The insights row, while the content area is high enough for one.
    Insights* insights() const { return insights_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeaderControls();
    QWidget* makeContent();
    void scanEverything();
    void fit();
    void refresh();
    void arrive();
    void leave();

    AppState& state_;
    DiskStore& disk_;
    AppsStore& apps_;
    AIStore& ai_;
    MonitorStore& monitor_;
    QString machine_;
    QString volume_;
    bool registered_ = false;
    Page* page_ = nullptr;
    BusyLabel* busy_ = nullptr;
    KitButton* scanAll_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    Insights* insights_ = nullptr;
    StatTile* cleaned_ = nullptr;
    StatTile* applications_ = nullptr;
    StatTile* largeFiles_ = nullptr;
    StatTile* trash_ = nullptr;
};
