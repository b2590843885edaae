#pragma once

#include "ui/screens/ai/AIDisplay.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

class AIStore;
class BusyLabel;
class KitButton;
class KitText;
class LinkButton;
class MonitorStore;
class Page;
class PanelMessage;
class QLineEdit;
class QStackedWidget;
class ScrollColumn;
class Segmented;
class StatTile;

// The AI screen: what AI tools take on disk, which of them run and which local servers
// listen; ticked items go to the Trash after a confirmation.
class AIView : public QWidget {
    Q_OBJECT
public:
    AIView(AIStore& ai, MonitorStore& monitor, QWidget* parent = nullptr);
    ~AIView() override;

    const QSet<QString>& expanded() const { return expanded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeTiles();
    QWidget* makeDiskPanel();
    QWidget* makeRunningPanel();
    QWidget* makeServersPanel();
    void refresh();
    void refreshDisk();
    void rebuildToolRows();
    void refreshLive();
    void followTools();
    void setOpen(const QString& toolID, std::optional<bool> open);
    void confirmTrash();
    void shown();
    void hidden();

    AIStore& ai_;
    MonitorStore& monitor_;
    QSet<QString> expanded_;
    AIDisplay::RunningFilter filter_ = AIDisplay::RunningFilter::all;
    QString query_;
    bool isShown_ = false;
    bool appeared_ = false;
    QStringList toolIDs_;
    QStringList disklisted_; // what the tool rows were made from

    Page* page_ = nullptr;
    BusyLabel* scanningLabel_ = nullptr;
    KitButton* rescan_ = nullptr;
    QList<StatTile*> tiles_;
    LinkButton* expandAll_ = nullptr;
    LinkButton* stale_ = nullptr;
    QStackedWidget* diskBody_ = nullptr;
    KitText* emptyTitle_ = nullptr;
    ScrollColumn* toolList_ = nullptr;
    KitText* note_ = nullptr;
    QWidget* selectionBar_ = nullptr;
    KitText* selectionText_ = nullptr;
    QWidget* appDataBadge_ = nullptr;
    BusyLabel* moving_ = nullptr;
    LinkButton* clear_ = nullptr;
    KitButton* trash_ = nullptr;
    Segmented* filterControl_ = nullptr;
    PanelMessage* runningMessage_ = nullptr;
    ScrollColumn* runningList_ = nullptr;
    KitText* serversCount_ = nullptr;
    PanelMessage* serversMessage_ = nullptr;
    ScrollColumn* serversList_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* clearSearch_ = nullptr;
};
