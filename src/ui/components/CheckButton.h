#pragma once

#include <QAbstractButton>

class CheckBox;

// A plain button around a check box, for a list header's tick-all control: the whole area takes
// the click, and the box only shows the state.
class CheckButton : public QAbstractButton {
public:
    explicit CheckButton(CheckBox* box, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override {}
};
