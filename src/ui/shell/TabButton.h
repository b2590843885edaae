#pragma once

#include "models/AppTab.h"
#include "ui/components/HoverButton.h"

#include <QColor>
#include <QFont>

class AppState;

// One screen tab of the top bar: symbol and title, tinted while its screen is shown. The whole
// padded rectangle takes clicks, which show its screen.
class TabButton : public HoverButton {
    Q_OBJECT
public:
    TabButton(AppState& state, AppTab tab, QWidget* parent = nullptr);

    // Whether a button for `tab` counts as on while `shown` is the screen: the Duplicates
    // screen, reached from the Clean screen, keeps the Clean tab on.
    static bool isOn(AppTab tab, AppTab shown);
    bool isOn() const;
    AppTab tab() const { return tab_; }
    // The colour of symbol and title in the current state.
    QColor contentColor() const;
    // The colour of symbol and title while on or off, with the pointer over the button or not,
    // and the tint behind them while on.
    static QColor contentColor(bool on, bool hovering);
    static QColor highlight();
    // Less room on either side of symbol and title, for a bar short of room; the title stays whole.
    void setCompact(bool compact);
    // Its width with the usual room on either side of symbol and title, or with less.
    int widthWhen(bool compact) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    AppTab tab_;
    QFont titleFont_;
    qreal padding_;
};
