#pragma once

#include "models/CleanupTask.h"

#include <QAbstractButton>

class AppState;
class CheckBox;
class KitText;

// The heading row of one risk tier on the Clean screen: its tick mark, symbol, title, blurb and
// total. A click anywhere on it ticks or unticks the whole tier.
class TierHeader : public QAbstractButton {
    Q_OBJECT
public:
    TierHeader(AppState& state, RiskTier tier, QWidget* parent = nullptr);

    RiskTier tier() const { return tier_; }
    // Shows the state's current mark and total.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    RiskTier tier_;
    CheckBox* check_;
    KitText* total_;
};
