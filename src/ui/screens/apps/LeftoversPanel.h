#pragma once

#include "engine/apps/AppLeftover.h"

#include <QList>
#include <QWidget>

class AppsStore;
class KitButton;
class KitText;
class LazyList;
class LeftoverRow;
class QAbstractButton;

// The card of leftovers above the application list: a header with the count, the size, the
// All/None button and the Trash button, over at most three rows at a time.
class LeftoversPanel : public QWidget {
    Q_OBJECT
public:
    explicit LeftoversPanel(AppsStore& store, QWidget* parent = nullptr);
    // Follows the store.
    void refresh();

    QAbstractButton* allButton() const { return all_; }
    KitButton* trashButton() const { return trash_; }
    // The rows made now, in list order: only those in sight and a few around them.
    QList<LeftoverRow*> rows() const;

private:
    AppsStore& store_;
    KitText* summary_;
    QAbstractButton* all_;
    KitButton* trash_;
    LazyList* list_;
    QList<AppLeftover> shown_; // what the rows show, in order
};
