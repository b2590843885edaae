#pragma once

#include "engine/ai/AIItem.h"

class AIStore;

#include <QCoro/QCoroTask>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class BusyLabel;
class KitButton;
class KitText;
class LazyList;
class LinkButton;
class QStackedWidget;

// The AI screen's "On disk" panel: each tool with what it keeps on disk, its items shown when
// the tool is open, and the bar that moves ticked items to the Trash after a confirmation.
class AIDiskPanel : public QWidget {
    Q_OBJECT
public:
    explicit AIDiskPanel(AIStore& ai, QWidget* parent = nullptr);

    const QSet<QString>& expanded() const { return expanded_; }
    // The tools and their items, made only as they scroll into view.
    LazyList* list() const { return list_; }

    // Follows the store.
    void refresh();
    // Keeps the open tools to those the last scan found. `inSight`: the screen is shown and
    // has been before, so the debug settings that open or tick everything apply.
    void followTools(bool inSight);

private:
    void setOpen(const QString& toolID, std::optional<bool> open);
    void expandAll();
    // After a click opened or closed tools: chevrons turn and items coming in fade in.
    void refreshAnimated();
    void showRows();
    QCoro::Task<> confirmTrash();

    AIStore& ai_;
    QSet<QString> expanded_;
    QStringList toolIDs_;
    QStringList listed_; // what the rows, or the empty state's title, were made from
    // The list's rows: a tool's index in tools_, and one of its items' (-1 for the tool).
    struct Row {
        qsizetype tool;
        qsizetype item;
    };
    QList<AIToolUsage> tools_;
    QList<Row> rows_;
    // While the rows are shown again after a click opened or closed tools: their chevrons turn
    // and the items coming in fade in.
    bool animating_ = false;

    LinkButton* expandAll_ = nullptr;
    LinkButton* stale_ = nullptr;
    QStackedWidget* body_ = nullptr;
    LazyList* list_ = nullptr;
    KitText* note_ = nullptr;
    QWidget* selectionBar_ = nullptr;
    KitText* selectionText_ = nullptr;
    QWidget* appDataBadge_ = nullptr;
    BusyLabel* moving_ = nullptr;
    LinkButton* clear_ = nullptr;
    KitButton* trash_ = nullptr;
};
