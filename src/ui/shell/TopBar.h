#pragma once

#include "models/AppTab.h"

#include <QWidget>

#include <utility>

class AppState;
class QAbstractButton;
class QHBoxLayout;
class KitText;
class Rule;
class TabButton;

// The bar across the top of the main window: room for the window controls, the logo, the
// screen tabs in their groups, the all-time cleaned total and the Log and Settings buttons.
// For the keyboard the bar is one stop, as a tab list is: Tab lands on the entry of the screen
// shown and goes on from any entry to the screen; Left, Right, Home and End move the focus along
// the entries, and Enter or Space shows the screen of the entry with the focus.
class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 52;
    // The room at the left end kept free for the window controls.
    static constexpr int controlsGap = 78;

    explicit TopBar(AppState& state, QWidget* parent = nullptr);

    // Whether the cleaned total ("trash" symbol and bytes) is shown, and the word "cleaned".
    bool showsCleanedTotal() const;
    bool showsCleanedWord() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where `object` stands among the entries; -1 when it is none of them.
    qsizetype entryIndex(const QObject* object) const;
    // Makes `stop` the one entry Tab lands on.
    void setTabStop(const QAbstractButton* stop);
    // Moves the focus along the entries for an arrow, Home or End; whether the key was one.
    bool moveAlong(qsizetype from, int key);
    // Marks the entry of the screen shown as the selected page tab, and says so when another is.
    void followScreen();
    void refreshCleanedTotal();
    void fitCleanedTotal();
    // The least width of the row without the cleaned total.
    int widthWithoutTotal() const;

    AppState& state_;
    QHBoxLayout* row_;
    QList<TabButton*> tabs_;
    // Every entry that chooses a screen, the tabs then Log and Settings, with the screen it shows.
    QList<std::pair<QAbstractButton*, AppTab>> entries_;
    QAbstractButton* selected_ = nullptr;
    QWidget* cleanedGroup_;
    QWidget* cleanedWord_;
    KitText* cleanedBytes_;
    Rule* rule_;
};
