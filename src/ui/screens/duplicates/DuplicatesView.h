#pragma once

#include "ui/screens/duplicates/DuplicatesDisplay.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyLabel;
class DuplicateGroupCard;
class DuplicatesStore;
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

private:
    QWidget* makeHeaderControls();
    QWidget* makeList();
    void refresh();

    DuplicatesStore& duplicates_;
    Page* page_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* scan_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    std::optional<DuplicatesDisplay::EmptyLook> emptyShown_;
    QWidget* listPanel_ = nullptr;
    ScrollColumn* list_ = nullptr;
    QStringList listed_; // what the cards show, in order
    QList<DuplicateGroupCard*> cards_;
    KitText* footer_ = nullptr;
    KitButton* trash_ = nullptr;
};
