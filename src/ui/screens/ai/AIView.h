#pragma once

#include "ui/screens/ai/AIDiskPanel.h"

#include <QSet>
#include <QString>
#include <QWidget>

class AIRunningPanel;
class AIServersPanel;
class AIStore;
class BusyLabel;
class KitButton;
class LazyList;
class MonitorStore;
class Page;
class StatTile;

// The AI screen: what AI tools take on disk, which of them run and which local servers
// listen; ticked items go to the Trash after a confirmation.
class AIView : public QWidget {
    Q_OBJECT
public:
    AIView(AIStore& ai, MonitorStore& monitor, QWidget* parent = nullptr);
    ~AIView() override;

    const QSet<QString>& expanded() const { return disk_->expanded(); }
    // The tools and their items, made only as they scroll into view.
    LazyList* diskList() const { return disk_->list(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeTiles();
    void refresh();
    // The failure alert opens from the event loop, once the change that brought the failure
    // is through: the rescan that follows a Trash run has started by then, and the list no
    // longer offers what moved while the alert is up.
    void tellFailureLater();
    void tellFailure();
    void shown();
    void hidden();

    AIStore& ai_;
    MonitorStore& monitor_;
    bool isShown_ = false;
    bool appeared_ = false;
    bool failureQueued_ = false;

    Page* page_ = nullptr;
    BusyLabel* scanningLabel_ = nullptr;
    KitButton* rescan_ = nullptr;
    QList<StatTile*> tiles_;
    AIDiskPanel* disk_ = nullptr;
    AIRunningPanel* running_ = nullptr;
    AIServersPanel* servers_ = nullptr;
};
