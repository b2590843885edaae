#pragma once

#include "models/AppTab.h"

#include <QAbstractButton>
#include <QColor>

class AppState;

// A 30-point symbol button of the top bar that shows one screen (Log, Settings); accent while
// exactly that screen is shown. No hover look.
class BarIconButton : public QAbstractButton {
    Q_OBJECT
public:
    BarIconButton(AppState& state, AppTab tab, QWidget* parent = nullptr);

    AppTab tab() const { return tab_; }
    QColor contentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    AppTab tab_;
};
