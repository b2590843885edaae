#pragma once

#include "engine/disk/Duplicates.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyLabel;
class DuplicateGroupCard;
class KitButton;
class KitText;
class Page;
class Panel;
class QStackedWidget;
class RunButton;
class ScrollColumn;

// The screen of the Duplicates tab: searches Downloads and Desktop for identical files, shows
// each group with every copy but the newest ticked, and moves the ticked copies to the Trash.
class DuplicatesView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicatesView(AppState& state, QWidget* parent = nullptr);

    struct EmptyLook {
        QString icon;
        QString title;
        bool operator==(const EmptyLook&) const = default;
    };

    static qint64 wastedTotal(const QList<DuplicateGroup>& groups);
    static QString subtitle(bool scanned, const QList<DuplicateGroup>& groups);
    // What the screen shows while there is no group.
    static EmptyLook emptyLook(bool scanning, bool scanned);
    static QString footerText(qsizetype ticked, qint64 tickedBytes);

private:
    QWidget* makeHeaderControls();
    QWidget* makeList();
    void refresh();

    AppState& state_;
    Page* page_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* scan_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    std::optional<EmptyLook> emptyShown_;
    QWidget* listPanel_ = nullptr;
    ScrollColumn* list_ = nullptr;
    QStringList listed_; // what the cards show, in order
    QList<DuplicateGroupCard*> cards_;
    KitText* footer_ = nullptr;
    KitButton* trash_ = nullptr;
};
