#pragma once

#include "ui/screens/apps/AppsDisplay.h"

#include <QWidget>

class AppRowList;
class AppsStore;
class BusyLabel;
class CheckBox;
class KitButton;
class KitText;
class QAbstractButton;
class QStackedWidget;
class SearchField;
class Segmented;

// The card of installed applications: search and order, the column header with the tick-all
// box, the rows, and the footer with the selection and the Uninstall button. The search text
// and the order belong to the screen; they start empty and by size.
class AppListPanel : public QWidget {
    Q_OBJECT
public:
    explicit AppListPanel(AppsStore& store, QWidget* parent = nullptr);
    // Follows the store.
    void refresh();

    SearchField* searchField() const { return search_; }
    Segmented* sortControl() const { return sort_; }
    QAbstractButton* tickAllButton() const { return tickAll_; }
    CheckBox* tickAllBox() const { return tickAllBox_; }
    AppRowList* list() const { return list_; }
    KitText* footerText() const { return footer_; }
    KitText* noMatchText() const { return noMatch_; }
    KitButton* uninstallButton() const { return uninstall_; }
    BusyLabel* movingLabel() const { return moving_; }

private:
    QWidget* makeToolRow();
    QWidget* makeColumnHeader();
    QWidget* makeFooter();

    AppsStore& store_;
    QString query_;
    AppSort order_ = AppSort::size;
    SearchField* search_ = nullptr;
    Segmented* sort_ = nullptr;
    QAbstractButton* tickAll_ = nullptr;
    CheckBox* tickAllBox_ = nullptr;
    QStackedWidget* body_ = nullptr;
    KitText* noMatch_ = nullptr;
    AppRowList* list_ = nullptr;
    KitText* footer_ = nullptr;
    BusyLabel* moving_ = nullptr;
    KitButton* uninstall_ = nullptr;
};
