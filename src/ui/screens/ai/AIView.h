#pragma once

#include "ui/screens/ai/AIDisplay.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

class AIStore;
class BusyLabel;
class KitButton;
class KitText;
class LazyList;
class LinkButton;
class MonitorStore;
class Page;
class PanelMessage;
class QStackedWidget;
class ScrollColumn;
class SearchField;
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
    // The tools and their items, made only as they scroll into view.
    LazyList* diskList() const { return diskList_; }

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
    // After a click opened or closed tools: chevrons turn and items coming in fade in.
    void refreshDiskAnimated();
    void showDiskRows();
    void refreshLive();
    void followTools();
    void setOpen(const QString& toolID, std::optional<bool> open);
    void expandAll();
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
    QStringList disklisted_; // what the disk rows, or the empty state's title, were made from
    // The disk list's rows: a tool's index in diskTools_, and one of its items' (-1 for the tool).
    struct DiskRow {
        qsizetype tool;
        qsizetype item;
    };
    QList<AIToolUsage> diskTools_;
    QList<DiskRow> diskRows_;
    // While the rows are shown again after a click opened or closed tools: their chevrons turn
    // and the items coming in fade in.
    bool animating_ = false;

    Page* page_ = nullptr;
    BusyLabel* scanningLabel_ = nullptr;
    KitButton* rescan_ = nullptr;
    QList<StatTile*> tiles_;
    LinkButton* expandAll_ = nullptr;
    LinkButton* stale_ = nullptr;
    QStackedWidget* diskBody_ = nullptr;
    KitText* emptyTitle_ = nullptr;
    LazyList* diskList_ = nullptr;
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
    SearchField* search_ = nullptr;
};
