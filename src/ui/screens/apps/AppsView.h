#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUuid>
#include <QWidget>

class AppListPanel;
class AppsStore;
class BusyLabel;
class FullDiskAccessHint;
class LeftoversPanel;
class Page;
class Panel;
class QStackedWidget;
class QTimer;
class RunButton;

// The screen of the Apps tab: every installed application with what it keeps in ~/Library, the
// leftovers of applications that are gone, and the alerts that confirm a removal or tell what
// stayed. In a screenshot run it scans when shown, unless a scan has finished already.
class AppsView : public QWidget {
    Q_OBJECT
public:
    AppsView(AppsStore& store, bool screenshotRun, QWidget* parent = nullptr);

    RunButton* scanButton() const { return scan_; }
    BusyLabel* progressLabel() const { return busy_; }
    Page* page() const { return page_; }
    QStackedWidget* body() const { return body_; }
    Panel* emptyPanel() const { return empty_; }
    LeftoversPanel* leftoversPanel() const { return leftovers_; }
    AppListPanel* listPanel() const { return list_; }
    FullDiskAccessHint* hint() const { return hint_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showEmptyState(const QString& icon, const QString& title);
    // Opens the alert of a request or notice not shown yet, one at a time.
    QCoro::Task<> showAlerts();

    AppsStore& store_;
    bool screenshotRun_;
    Page* page_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* scan_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    QStringList emptyShown_;
    QWidget* lists_ = nullptr;
    LeftoversPanel* leftovers_ = nullptr;
    AppListPanel* list_ = nullptr;
    FullDiskAccessHint* hint_ = nullptr;
    QTimer* clock_ = nullptr;
    QUuid shownConfirmation_;
    QUuid shownNotice_;
    bool alertOpen_ = false;
};
