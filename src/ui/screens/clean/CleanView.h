#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>

#include <array>

class AppState;
class DoneBanner;
class KitButton;
class KitText;
class NavRow;
class Page;
class QStackedWidget;
class QVBoxLayout;
class Rule;
class Spinner;
class TaskRow;
class TierHeader;

// The screen of the Clean tab: scans the cleanup catalog, lists its tasks by risk tier with
// their sizes, lets the user tick them, cleans the ticked ones and reports what was freed.
// Every action is an operation of the state; the screen only shows what it derives.
class CleanView : public QWidget {
    Q_OBJECT
public:
    explicit CleanView(AppState& state, QWidget* parent = nullptr);

private:
    QWidget* makeHeaderButtons();
    QWidget* makeList();
    QWidget* makeOwnFilesRow(NavRow* row);
    QWidget* makeFooter();
    void refresh();
    // Places the tier headings, rows and rules in display order; rows move only when it changed.
    void arrangeList();
    // Asks first when a ticked task is beyond the safe tier.
    QCoro::Task<> clean();

    AppState& state_;
    Page* page_ = nullptr;
    KitButton* safePart_ = nullptr;
    KitButton* scanAgain_ = nullptr;
    KitButton* scanFirst_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* results_ = nullptr;
    DoneBanner* banner_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    std::array<TierHeader*, 3> headers_ {};
    std::array<Rule*, 3> headerRules_ {};
    QHash<QString, TaskRow*> rows_;
    QHash<QString, Rule*> rowRules_;
    NavRow* largeFiles_ = nullptr;
    NavRow* duplicates_ = nullptr;
    QList<QWidget*> ownFiles_; // each own-files row followed by its rule
    QList<QWidget*> order_;
    KitText* footerStatus_ = nullptr;
    Spinner* spinner_ = nullptr;
    KitButton* clean_ = nullptr;
};
