#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>
#include <QWidget>

class BusyLabel;
class CheckBox;
class DiskStore;
class ElidedText;
class KitButton;
class KitSlider;
class KitText;
class LargeFileRow;
class Page;
class Panel;
class QStackedWidget;
class RunButton;
class ScrollColumn;
class Segmented;

// The screen of the Large Files tab: the large files of the last disk measurement above a
// chosen size, to tick and move to the Trash after a confirmation.
class LargeFilesView : public QWidget {
    Q_OBJECT
public:
    explicit LargeFilesView(DiskStore& disk, QWidget* parent = nullptr);

private:
    QWidget* makeHeaderControls();
    QWidget* makeList();
    void refresh();
    void showEmptyState(const QString& icon, const QString& title);
    void toggleAll();
    QCoro::Task<> confirmTrash();

    DiskStore& disk_;
    bool byName_ = false;
    Page* page_ = nullptr;
    QWidget* thresholdControls_ = nullptr;
    KitSlider* slider_ = nullptr;
    ElidedText* thresholdText_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* measure_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    QStringList emptyShown_; // icon and title of the empty state shown
    QWidget* listPanel_ = nullptr;
    CheckBox* allBox_ = nullptr;
    ScrollColumn* list_ = nullptr;
    QStringList listed_; // what the rows show, in order
    QHash<QString, LargeFileRow*> rows_;
    Segmented* order_ = nullptr;
    KitText* footer_ = nullptr;
    KitButton* trash_ = nullptr;
};
