#pragma once

#include <QWidget>

#include <array>

class AppState;
class KitButton;
class KitText;
class NavRow;

// The Overview's cleaning card: one row per risk tier with its cleanable bytes, each leading to
// the Clean screen, and a button that scans first, or ticks the safe part and opens the Clean
// screen once a scan has been done.
class CleanSummary : public QWidget {
    Q_OBJECT
public:
    explicit CleanSummary(AppState& state, QWidget* parent = nullptr);

private:
    void refresh();

    AppState& state_;
    KitText* total_;
    std::array<NavRow*, 3> rows_;
    KitButton* button_;
};
