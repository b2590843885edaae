#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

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
    // Asked before a clean that reaches beyond the safe group; `cleanTitle` names the confirming
    // button. True means clean.
    using Confirmation = std::function<bool(QWidget* parent, const QString& cleanTitle)>;

    explicit CleanView(AppState& state, QWidget* parent = nullptr);

    // Replaces the modal alert, so a caller can answer it.
    void setConfirmation(Confirmation confirmation);

private:
    QWidget* makeHeaderButtons();
    QWidget* makeList();
    QWidget* makeOwnFilesRow(NavRow* row);
    QWidget* makeFooter();
    void refresh();
    // Places the tier headings, rows and rules in display order; rows move only when it changed.
    void arrangeList();
    void clean();

    AppState& m_state;
    Confirmation m_confirmation;
    Page* m_page = nullptr;
    KitButton* m_safePart = nullptr;
    KitButton* m_scanAgain = nullptr;
    KitButton* m_scanFirst = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_results = nullptr;
    DoneBanner* m_banner = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    std::array<TierHeader*, 3> m_headers{};
    std::array<Rule*, 3> m_headerRules{};
    QHash<QString, TaskRow*> m_rows;
    QHash<QString, Rule*> m_rowRules;
    NavRow* m_largeFiles = nullptr;
    NavRow* m_duplicates = nullptr;
    QList<QWidget*> m_ownFiles; // each own-files row followed by its rule
    QList<QWidget*> m_order;
    KitText* m_footerStatus = nullptr;
    Spinner* m_spinner = nullptr;
    KitButton* m_clean = nullptr;
};
