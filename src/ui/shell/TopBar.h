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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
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
